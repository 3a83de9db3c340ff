// SPDX-License-Identifier: GPL-2.0-or-later
// The value reader against a plain reading of the whole text by the same
// rules (support/plain_value_reader.h, the numbers read by strtod). The
// input's first byte sizes the reader's buffer (16 to 79 bytes, or its
// usual 64 KiB), the second says how many bytes a read of the source gives
// (1 to 15, or all) and seeds the kinds of values read; the rest is the
// file. The values are read in runs of 1 to 13, each value of a run a
// text, a number or a line, kept or read past, as a record is read; every
// value kept must be the plain reading's (numbers to the bit), a run must
// fail exactly when the file ends inside it, and then say whether each
// value read before stood alone on an empty line.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "support/piece_source.h"
#include "support/plain_value_reader.h"
#include "survey_file/file_values.h"

namespace {

using travero::FileItem;
using travero::fuzzing::fail;
using travero::fuzzing::quoted;
using Kind = FileItem::Kind;

struct Value {
  Kind kind = Kind::kText;
  bool keep = false;
  std::string text = "unread";
  float number = -1;
};

// The plain reading of one value; false at the end.
bool readPlain(travero::testing::PlainValueReader& plain, Value& v) {
  switch (v.kind) {
    case Kind::kText:
      return plain.text(v.text);
    case Kind::kNumber:
      return plain.number(v.number);
    case Kind::kLine:
      break;
  }
  return plain.line(v.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  travero::fuzzing::InputBytes input(data, size);
  const uint8_t sizing = input.byte();
  const uint8_t reading = input.byte();
  const size_t buffer = sizing < 192 ? 16 + sizing % 64 : travero::FileValueReader::kBufferSize;
  const size_t piece = reading % 16 == 0 ? size : reading % 16;
  const std::string file = input.rest();

  travero::testing::PlainValueReader plain(file);
  travero::testing::PieceSource source(file, piece);
  travero::FileValueReader in(source, buffer);
  uint32_t random = reading * 2654435761u + 1;
  auto next = [&random](uint32_t n) {
    random = random * 1664525u + 1013904223u;
    return (random >> 8) % n;
  };
  for (int runs = 0;; ++runs) {
    const size_t count = 1 + next(13);
    std::vector<Value> want(count);
    std::vector<Value> got(count);
    std::vector<FileItem> run(count);
    for (size_t i = 0; i < count; ++i) {
      want[i].kind = got[i].kind = static_cast<Kind>(next(3));
      want[i].keep = got[i].keep = next(4) != 0;
      run[i].kind = got[i].kind;
      if (got[i].keep) {
        if (got[i].kind == Kind::kNumber) {
          run[i].number = &got[i].number;
        } else {
          run[i].text = &got[i].text;
        }
      }
    }
    size_t read = 0;
    bool onlyEmptyLines = true;
    while (read < count && readPlain(plain, want[read])) {
      onlyEmptyLines = onlyEmptyLines && plain.stoodOnEmptyLine();
      ++read;
    }
    bool reportedEmpty = false;
    const bool complete = in.items(run.data(), count, reportedEmpty);
    const std::string where = "run " + std::to_string(runs + 1);
    if (complete != (read == count)) fail("where the file ends", where);
    if (!complete && reportedEmpty != onlyEmptyLines) fail("the empty lines before the end", where);
    for (size_t i = 0; i < read; ++i) {
      if (!got[i].keep) continue;
      const std::string value = where + ", value " + std::to_string(i + 1);
      if (got[i].kind == Kind::kNumber) {
        if (std::bit_cast<uint32_t>(got[i].number) != std::bit_cast<uint32_t>(want[i].number)) {
          fail("a number", value + ": " + std::to_string(got[i].number) + ", plainly " +
                               std::to_string(want[i].number));
        }
      } else if (got[i].text != want[i].text) {
        fail("a text", value + ": " + quoted(got[i].text) + ", plainly " + quoted(want[i].text));
      }
    }
    if (read > 0 && in.stoodOnEmptyLine() != plain.stoodOnEmptyLine()) {
      fail("whether the last value stood on an empty line", where);
    }
    if (!complete) break;
  }
  if (!in.atEnd() || !in.status().ok()) fail("the reader's end", "bytes left or a failure");
  return 0;
}
