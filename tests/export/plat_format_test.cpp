// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/export_options.h"
#include "export/formats/plat_fonts.h"
#include "export_fixture.h"

namespace travero {
namespace {

using testing::Outcome;
using testing::run;
using testing::SurveyBuilder;
using testing::TemporaryDirectory;

// Each spelling is parsed beside a title holding a comma and a space, given as --title=value,
// while --paper takes its value from the next argument.
TEST(PlatOptions, PaperInAnyCaseAndATitle) {
  struct Case {
    const char* paper;
    Paper expected;
  };
  const Case cases[] = {{"letter", Paper::kLetter},
                        {"Legal", Paper::kLegal},
                        {"TABLOID", Paper::kTabloid},
                        {"A4", Paper::kA4},
                        {"a3", Paper::kA3}};
  for (const Case& c : cases) {
    ExportOptions options;
    ASSERT_TRUE(
        parseExportOptions({"--paper", c.paper, "--title=Lot 7, Hollow", "s.TRV"}, options).ok())
        << c.paper;
    EXPECT_EQ(options.plat.paper, c.expected) << c.paper;
    EXPECT_EQ(options.plat.title, "Lot 7, Hollow");
  }
  // A fresh ExportOptions, so what is read here are the defaults and nothing left over from the
  // loop above.
  ExportOptions options;
  ASSERT_TRUE(parseExportOptions({"s.TRV"}, options).ok());
  EXPECT_EQ(options.plat.paper, Paper::kLetter);
  EXPECT_EQ(options.plat.title, "");
  // The whole word must match: "letterx" runs past a name and "a" is only the start of two. An
  // empty value still counts as a value, so it is quoted back as ''.
  for (const char* paper : {"b5", "", "letterx", "a"}) {
    const Status refused = parseExportOptions({"--paper", paper, "s.TRV"}, options);
    EXPECT_EQ(refused.message(),
              "--paper wants letter, legal, tabloid, a4 or a3, not '" + std::string(paper) + "'");
  }
  // With nothing after it, --title fails for want of a value, unlike the empty --paper above.
  EXPECT_EQ(parseExportOptions({"s.TRV", "--title"}, options).message(), "--title wants a value");
  // ISO sizes to the hundredth of a point.
  EXPECT_NEAR(paperSize(Paper::kA4).width, 595.28, 0.005);
  // A3 is 420 mm high: 420 / 25.4 * 72 = 1190.551 points.
  EXPECT_NEAR(paperSize(Paper::kA3).height, 1190.55, 0.005);
}

TEST(PlatFonts, AFontThatCannotBeReadIsNamed) {
  std::unique_ptr<PlatFonts> fonts;
  // The message must give the full path of the font file, and a failed load must leave the pointer
  // null.
  const Status missing = PlatFonts::load(fonts, "/nonexistent-travero-fonts");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(),
            "the plat's font /nonexistent-travero-fonts/DejaVuSans.ttf cannot be read (Debian's "
            "fonts-dejavu-core has it)");
  EXPECT_EQ(fonts, nullptr);
  // Loads from the default directory, so the fonts must be installed where the test runs; the
  // widths below dereference the result.
  ASSERT_TRUE(PlatFonts::load(fonts).ok());
  EXPECT_GT(fonts->width("N 12°00' E", 10, true), fonts->width("N 12°00' E", 10, false));
  // Width is proportional to size: doubling 10 to 20 doubles it.
  EXPECT_NEAR(fonts->width("N 12°00' E", 20, false), 2 * fonts->width("N 12°00' E", 10, false),
              1e-9);
}

TEST(PlatExport, TheSameSurveyMakesTheSameBytesDatedOnlyByDate) {
  TemporaryDirectory dir;
  // The legs add up to 400 + 50 - 452 + 3 = 1 and 90 + 260 + 10 - 359 = 1, so station 5 misses
  // station 1 by a foot each way and the equated loop has a real misclosure.
  dir.write("lot.TRV", testing::surveyText(SurveyBuilder()
                                               .fix("1", 100, 100, "iron pin")
                                               .leg("2", "1", 400, 90)
                                               .leg("3", "2", 50, 260)
                                               .leg("4", "3", -452, 10)
                                               .leg("5", "4", 3, -359)
                                               .rows));
  const std::vector<std::string> plat = {"--equate", "1=5", dir.file("lot.TRV")};
  std::vector<std::string> toFile = plat;
  // No --format here: the plat is chosen by the .pdf name. The run to standard output below has no
  // name to go by and must ask for it.
  toFile.insert(toFile.begin(), {"-o", dir.file("lot.pdf")});
  const Outcome first = run(toFile);
  ASSERT_EQ(first.status, kExportOk) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string bytes = dir.read("lot.pdf");
  EXPECT_TRUE(bytes.starts_with("%PDF-1.5")) << bytes.substr(0, 20);
  EXPECT_TRUE(bytes.ends_with("%%EOF\n"));
  // Without --date the file carries no creation date; one taken from the clock would make two runs
  // differ.
  EXPECT_EQ(bytes.find("/CreationDate"), std::string::npos);

  std::vector<std::string> toOutput = plat;
  toOutput.insert(toOutput.begin(), {"--format", "plat"});
  const Outcome again = run(toOutput);
  ASSERT_EQ(again.status, kExportOk) << again.err;
  EXPECT_EQ(again.out, bytes);

  toOutput.insert(toOutput.begin(), {"--date", "2024-05-12"});
  const Outcome dated = run(toOutput);
  ASSERT_EQ(dated.status, kExportOk) << dated.err;
  EXPECT_NE(dated.out.find("/CreationDate (20240512)"), std::string::npos);
  // A dated plat repeats byte for byte too, since its date comes from the option.
  EXPECT_EQ(run(toOutput).out, dated.out);
}

TEST(PlatExport, AnUnknownPaperIsRefusedInOneLineWithNoFile) {
  TemporaryDirectory dir;
  dir.write("lot.TRV",
            testing::surveyText(SurveyBuilder().fix("1", 0, 0).leg("2", "1", 9, 9).rows));
  const Outcome r = run({"--paper", "quarto", "-o", dir.file("lot.pdf"), dir.file("lot.TRV")});
  EXPECT_EQ(r.status, kExportFailed);
  EXPECT_EQ(r.err,
            "travero-export: --paper wants letter, legal, tabloid, a4 or a3, not 'quarto'\n");
  // The survey is still the only file, so the refusal left no empty or partial lot.pdf behind.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"lot.TRV"});
}

}  // namespace
}  // namespace travero
