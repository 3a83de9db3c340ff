// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "export/formats/svx_names.h"
#include "export/text/csv_text.h"
#include "export/text/dxf_text.h"
#include "export/text/json_text.h"
#include "export/text/text_encoding.h"
#include "export/text/xml_text.h"

namespace travero {
namespace {

TEST(TextEncoding, ValidUtf8PassesAndOtherBytesAreCodePage437) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"plain A1", "plain A1"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82"},
      {"F\x82", "F\xC3\xA9"},                        // 0x82 is e acute
      {"\xA8?", "\xC2\xBF?"},                        // 0xA8 the inverted question mark
      {"\xDB\xFF", "\xE2\x96\x88\xC2\xA0"},          // full block, no-break space
      {"\xC3", "\xE2\x94\x9C"},                      // a lead byte at the end
      {"\xC3(", "\xE2\x94\x9C("},                    // a lead byte without its continuation
      {"\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},          // an overlong slash
      {"\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},  // a surrogate
      {"\xF4\x90\x80\x80", "\xE2\x8C\xA0\xC3\x89\xC3\x87\xC3\x87"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(utf8FromBytes(c.bytes), c.utf8) << c.bytes;
}

// One policy for every format and for standard error: C0 controls, DEL and
// C1 controls become U+FFFD; the characters beside them do not.
TEST(TextEncoding, ControlCharactersBecomeTheReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {std::string("a\0b", 3), "a" + r + "b"},
      {"bell\a esc\x1B[2J", "bell" + r + " esc" + r + "[2J"},
      {"tab\tff\f cr\r lf\n", "tab" + r + "ff" + r + " cr" + r + " lf" + r},
      {"\x7F", r},  // DEL
      {"\xC2\x9B"
       "31m",
       r + "31m"},                   // C1: the 8-bit CSI
      {"\xC2\x80\xC2\x9F", r + r},   // the first and the last C1
      {"\xC2\xA0 ~", "\xC2\xA0 ~"},  // no-break space and tilde stay
      {"\x9B", "\xC2\xA2"},          // a lone byte 0x9B is code page 437's cent sign
  };
  for (const Case& c : cases) EXPECT_EQ(utf8FromBytes(c.bytes), c.utf8) << c.bytes;
}

TEST(TextEncoding, DecodesWhatItMade) {
  EXPECT_EQ(decodeUtf8(utf8FromBytes("\x82 \xC3\xA9\xF0\x9F\x99\x82")),
            (std::u32string{U'\u00E9', U' ', U'\u00E9', U'\U0001F642'}));
}

TEST(FormatTexts, EachFormatEscapesItsOwnSpecialCharacters) {
  const std::string awkward = "a,b \"q\" & <c> 'd'";
  EXPECT_EQ(csvField("A1"), "A1");
  EXPECT_EQ(csvField(awkward), "\"a,b \"\"q\"\" & <c> 'd'\"");
  EXPECT_EQ(csvField(" lead"), "\" lead\"");
  EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(csvField(""), "");
  // What a spreadsheet would take for a formula is shown as text; numbers
  // and texts that merely hold such a sign stay as they are.
  const std::pair<std::string, std::string> formulas[] = {
      {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
      {"+A1", "'+A1"},
      {"-A", "'-A"},
      {"@cmd", "'@cmd"},
      {"=1,2", "\"'=1,2\""},
      {"-", "'-"},
      {"-12.5", "-12.5"},
      {"+3", "+3"},
      {"-1E5", "-1E5"},
      {"A=B", "A=B"},
      {"x-1", "x-1"},
      {" =lead", "\" =lead\""},
  };
  for (const auto& [field, written] : formulas) EXPECT_EQ(csvField(field), written) << field;

  EXPECT_EQ(xmlText(awkward), "a,b &quot;q&quot; &amp; &lt;c&gt; &apos;d&apos;");
  EXPECT_EQ(xmlText("t\tn\nr\r"), "t\xEF\xBF\xBDn\xEF\xBF\xBDr\xEF\xBF\xBD");
  EXPECT_EQ(xmlText(std::string("x\0\x1B\xC3\xA9", 5)), "x\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9");

  EXPECT_EQ(jsonString(awkward), "\"a,b \\\"q\\\" & <c> 'd'\"");
  EXPECT_EQ(jsonString("\\ \n\x01\x7F\xC3\xA9"),
            "\"\\\\ \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9\"");

  EXPECT_EQ(dxfText(awkward), awkward);
  EXPECT_EQ(dxfText("caf\xC3\xA9 \xE2\x82\xAC"), "caf\\U+00E9 \\U+20AC");
  EXPECT_EQ(dxfText("\xF0\x9F\x99\x82"), "\\U+D83D\\U+DE42");
  EXPECT_EQ(dxfText("a^b\tc\x7F"), "a^ b\\U+FFFDc\\U+FFFD");
  EXPECT_EQ(dxfText("50% %%d"), "50% %%%%%%d");
  EXPECT_EQ(dxfText("%%d", DxfTextUse::kData), "%%d");

  EXPECT_EQ(svxCommentText("a\r\nb\xC3\xA9\xC2\x9B"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b\xC3\xA9\xEF\xBF\xBD");
}

TEST(FormatTexts, DxfPiecesKeepEscapesWhole) {
  // 250 ASCII characters and then an escape of 7 bytes: the escape starts
  // the next piece rather than being cut.
  std::string text(250, 'x');
  // The literal is split because a hex escape takes in every hex digit after it, and the e of
  // "end" would be read as part of the byte before.
  text +=
      "\xC3\xA9"
      "end";
  std::vector<std::string> pieces = dxfTextPieces(text, 255, DxfTextUse::kData);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], std::string(250, 'x'));
  EXPECT_EQ(pieces[1], "\\U+00E9end");
  // An empty text still gives one piece, an empty one, rather than none.
  EXPECT_EQ(dxfTextPieces("", 255, DxfTextUse::kData), std::vector<std::string>{""});
}

}  // namespace
}  // namespace travero
