// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/text/text_encoding.h"

#include <array>

namespace travero {

namespace {

// Code page 437, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCodePage437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
// when it does not start with one (overlong forms, surrogates and values
// past U+10FFFF are not well-formed).
size_t sequenceLength(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // `text` must hold at least one byte: the lead is read before any length is checked.
  // utf8FromBytes calls this only while bytes remain.
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 are left out, since as leads they could only spell values below 0x80, which one byte
  // already holds.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Only the second byte has a narrower range. After E0, less than A0 would spell a value below
    // U+0800, an overlong form; after ED, more than 9F would spell a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // The same for four bytes: F0 with less than 90 stays below U+10000, and F4 with more than 8F
    // passes U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as none, so the caller takes its bytes one at
  // a time.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Whether a well-formed sequence is a control character: one byte (C0,
// DEL), or C2 80 to C2 9F (C1).
bool controlSequence(std::string_view sequence) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(sequence[i]); };
  if (sequence.size() == 1) return isControlCharacter(byte(0));
  return sequence.size() == 2 && byte(0) == 0xC2 && byte(1) < 0xA0;
}

}  // namespace

std::string utf8FromBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    // With no special characters the run stops only at a control character or a byte from 0x7F up.
    const size_t plain = plainRunEnd(bytes, i, {});
    out.append(bytes.substr(i, plain - i));
    i = plain;
    if (i == bytes.size()) break;
    const size_t length = sequenceLength(bytes.substr(i));
    const std::string_view sequence = bytes.substr(i, length);
    if (length > 0) {
      out.append(controlSequence(sequence) ? kReplacement : sequence);
      i += length;
    } else {
      // sequenceLength gives 1 for every byte below 0x80, so a byte that gets here is 0x80 or more
      // and the index stays within 0 to 127.
      appendUtf8(out, kCodePage437High[static_cast<unsigned char>(bytes[i]) - 0x80]);
      // One byte only: the next may start a good sequence, as the "t" does after a lone E9.
      ++i;
    }
  }
  return out;
}

// `at` must be less than the size. Following bytes are masked, not checked: C2 B0 gives (0x02 <<
// 6) | 0x30 = 0xB0.
char32_t nextCharacter(std::string_view utf8, size_t& at) {
  auto byte = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[k])); };
  const size_t i = at;
  const char32_t lead = byte(i);
  if (lead < 0x80) {
    at += 1;
    return lead;
  }
  if (lead < 0xE0 && i + 1 < utf8.size()) {
    at += 2;
    return ((lead & 0x1F) << 6) | (byte(i + 1) & 0x3F);
  }
  if (lead < 0xF0 && i + 2 < utf8.size()) {
    at += 3;
    return ((lead & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
  }
  if (i + 3 < utf8.size()) {
    at += 4;
    return ((lead & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) |
           (byte(i + 3) & 0x3F);
  }
  // A lead whose sequence runs past the end falls through the tests above to here; moving on by
  // one keeps the callers' loops from standing still.
  at += 1;
  return U'\uFFFD';  // a text that was not valid UTF-8 after all
}

std::u32string decodeUtf8(std::string_view utf8) {
  std::u32string out;
  // nextCharacter moves `i` itself, by at least one.
  for (size_t i = 0; i < utf8.size();) out += nextCharacter(utf8, i);
  return out;
}

size_t plainRunEnd(std::string_view text, size_t at, std::string_view special) {
  for (; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c >= 0x7F) break;
    for (char s : special) {
      if (static_cast<char>(c) == s) return at;
    }
  }
  return at;
}

}  // namespace travero
