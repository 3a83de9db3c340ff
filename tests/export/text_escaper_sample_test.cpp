// SPDX-License-Identifier: GPL-2.0-or-later
// The escapers against their plain reading, a character at a time over
// decodeUtf8 as they were first written, on many texts built from the
// pieces that matter to one format or another.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/number_scanner.h"
#include "export/formats/svx_names.h"
#include "export/text/csv_text.h"
#include "export/text/dxf_text.h"
#include "export/text/json_text.h"
#include "export/text/text_encoding.h"
#include "export/text/xml_text.h"

namespace travero {
namespace {

// The expected result of xmlText: decodes first, then writes each character as an entity, as
// U+FFFD or as itself, so a<b gives a&lt;b.
std::string plainXml(std::string_view utf8) {
  std::string out;
  for (char32_t c : decodeUtf8(utf8)) {
    // The position found in specials is the index into entities, so both lists must keep the same
    // order.
    const std::u32string_view specials = U"&<>\"'";
    const char* const entities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    const size_t special = specials.find(c);
    if (special != std::u32string_view::npos) {
      out += entities[special];
    } else {
      // U+FFFE and U+FFFF are no controls, but XML 1.0 allows neither in a document, so they are
      // replaced as well.
      appendUtf8(out, isControlCharacter(c) || c == 0xFFFE || c == 0xFFFF ? U'\uFFFD' : c);
    }
  }
  return out;
}

std::string plainJson(std::string_view utf8) {
  std::string out = "\"";
  for (char32_t c : decodeUtf8(utf8)) {
    if (c == U'"' || c == U'\\') out += '\\';
    appendUtf8(out, isControlCharacter(c) ? U'\uFFFD' : c);
  }
  return out + "\"";
}

// Works on the bytes without decoding them, so those that are no UTF-8 pass through unchanged. The
// apostrophe comes before the quoting, which then encloses it: =A,7 becomes '=A,7 and then
// "'=A,7". An empty text stays empty, without quotes.
std::string plainCsv(std::string_view utf8) {
  std::string text(utf8);
  if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos) {
    // A leading sign is harmless only if the scanned number takes up the whole text; with anything
    // left over, the text gets the apostrophe, since a spreadsheet could read it as a formula.
    const ScannedNumber number = scanNumber(text, kLinePromptNumbers);
    if (!(number.found && number.used == text.size())) {
      std::string asText = "'";  // appended: g++ 12 at -O3 misreads an insert (-Wrestrict)
      asText += text;
      text = std::move(asText);
    }
  }
  // Commas, quotes and line ends would break up the row; blanks at either end are quoted because
  // some readers trim them.
  const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                        text.back() == ' ' || text.back() == '\t'));
  if (!quote) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Each character's DXF text.
std::vector<std::string> plainDxfCharacters(std::string_view utf8, DxfTextUse use) {
  // One piece for each decoded character, so that plainDxfPieces can split between characters
  // without cutting an escape in two.
  const std::u32string text = decodeUtf8(utf8);
  auto unit = [](unsigned u) {
    // Room for the three characters \U+, up to eight hex digits and the terminating null.
    std::array<char, 12> escape{};
    std::snprintf(escape.data(), escape.size(), "\\U+%04X", u);
    return std::string(escape.data());
  };
  std::vector<std::string> pieces;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'%' && use == DxfTextUse::kDrawn) {
      // Two percent signs in a row start a control code in drawn text, and %%% draws a single one.
      // The neighbours are looked up in the input, so both signs of %% become %%% while a lone %
      // stays as it is.
      const bool run =
          (i > 0 && text[i - 1] == U'%') || (i + 1 < text.size() && text[i + 1] == U'%');
      pieces.push_back(run ? "%%%" : "%");
    } else if (c == U'^') {
      // A caret introduces a control character in DXF; followed by a space it stands for itself.
      pieces.push_back("^ ");
    } else if (isControlCharacter(c)) {
      pieces.push_back(unit(0xFFFD));
    } else if (c < 0x7F) {
      pieces.push_back(std::string(1, static_cast<char>(c)));
    } else if (c < 0x10000) {
      pieces.push_back(unit(static_cast<unsigned>(c)));
    } else {
      // Beyond U+FFFF a character takes a surrogate pair: U+1F642 leaves v = 0xF642, which gives
      // \U+D83D\U+DE42. Both halves go into one piece, so no split can separate them.
      const char32_t v = c - 0x10000;
      pieces.push_back(unit(static_cast<unsigned>(0xD800 + (v >> 10))) +
                       unit(static_cast<unsigned>(0xDC00 + (v & 0x3FF))));
    }
  }
  return pieces;
}

// Fills each string until the next piece would pass the limit. With 255, 36 escapes of 7 bytes
// make 252, and the 37th opens a new string. An empty text still gives one empty string.
std::vector<std::string> plainDxfPieces(std::string_view utf8, size_t limit, DxfTextUse use) {
  std::vector<std::string> pieces(1);
  for (const std::string& piece : plainDxfCharacters(utf8, use)) {
    if (pieces.back().size() + piece.size() > limit) pieces.emplace_back();
    pieces.back() += piece;
  }
  return pieces;
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string out;
  for (const std::string& piece : pieces) out += piece;
  return out;
}

// Replaces controls and escapes nothing else.
std::string plainSvxComment(std::string_view utf8) {
  std::string out;
  for (char32_t c : decodeUtf8(utf8)) appendUtf8(out, isControlCharacter(c) ? U'\uFFFD' : c);
  return out;
}

// Texts of up to 40 pieces: letters, blanks, every character some format
// escapes, numbers that may look like formulas, controls, code page 437
// bytes, UTF-8 of two to four bytes, C1 controls, U+FFFE, and bytes that
// are no UTF-8; each as the file held it and as UTF-8.
std::vector<std::string> sampleTexts() {
  // Neighbouring pieces can join into something new: \xC3 before \x82 is a valid UTF-8 character,
  // and % before %% a longer run. The null is built by count, as a literal "\0" would convert to
  // an empty string. The 120 x's carry texts past the 255-byte limit of the DXF pieces.
  const std::vector<std::string> parts = {"A",
                                          "z",
                                          "7",
                                          " ",
                                          "\t",
                                          "&",
                                          "<",
                                          ">",
                                          "\"",
                                          "'",
                                          "%",
                                          "%%",
                                          "^",
                                          ",",
                                          "\r",
                                          "\n",
                                          "\\",
                                          "=",
                                          "+",
                                          "-",
                                          "@",
                                          "-12.5",
                                          "1E5",
                                          std::string(1, '\0'),
                                          "\x1B",
                                          "\x7F",
                                          "\x82",
                                          "\xDB",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xF0\x9F\x99\x82",
                                          "\xC2\x9B",
                                          "\xEF\xBF\xBE",
                                          "\xC3",
                                          "\xED\xA0\x80",
                                          "\xF4\x90\x80\x80",
                                          std::string(120, 'x')};
  // The fixed seed repeats the same texts on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 random(25);
  std::uniform_int_distribution<size_t> length(0, 40);
  // Both bounds are inclusive, hence the - 1.
  std::uniform_int_distribution<size_t> part(0, parts.size() - 1);
  std::vector<std::string> texts;
  for (int i = 0; i < 40'000; ++i) {
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += parts[part(random)];
    texts.push_back(text);
    texts.push_back(utf8FromBytes(text));
  }
  return texts;
}

// Compares each escaper with its plain counterpart on every sample, DXF text in both uses and also
// split at 255 bytes. A failure shows the text but not which format differed.
TEST(FormatTexts, EscapersAgreeWithTheirPlainReadingOnManyTexts) {
  int wrong = 0;
  for (const std::string& text : sampleTexts()) {
    const bool same =
        xmlText(text) == plainXml(text) && jsonString(text) == plainJson(text) &&
        csvField(text) == plainCsv(text) && svxCommentText(text) == plainSvxComment(text) &&
        dxfText(text) == joined(plainDxfCharacters(text, DxfTextUse::kDrawn)) &&
        dxfText(text, DxfTextUse::kData) == joined(plainDxfCharacters(text, DxfTextUse::kData)) &&
        dxfTextPieces(text, 255, DxfTextUse::kData) == plainDxfPieces(text, 255, DxfTextUse::kData);
    if (!same) {
      ADD_FAILURE() << "differs: " << ::testing::PrintToString(text);
      // Stops at the tenth differing text, so that one broken rule does not flood the log with
      // thousands of failures.
      if (++wrong == 10) return;
    }
  }
}

}  // namespace
}  // namespace travero
