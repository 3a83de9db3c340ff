// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printer_text.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace travero {
namespace {

TEST(PrinterText, LinesEndWithCarriageReturnAndLineFeed) {
  MemoryPrinter printer;
  PrinterText paper(printer);
  paper.printLine("TO");
  paper.newLine();
  paper.print("A");
  EXPECT_EQ(printer.printed, "TO\r\n\r\n");  // the open line is held back
  EXPECT_TRUE(paper.flush());
  EXPECT_EQ(printer.printed, "TO\r\n\r\nA");
}

TEST(PrinterText, TabsFromItsOwnPrintPosition) {
  struct Case {
    std::string before;
    int column;
    std::string printed;
  };
  const Case cases[] = {
      {"", 1, ""},
      {"AB", 5, "AB  "},
      {"ABCD", 5, "ABCD"},            // already at the column
      {"ABCDE", 5, "ABCDE\r\n    "},  // beyond it: that column of the next line
      {"\xC2\xBF"
       "BCD",
       5,
       "\xC2\xBF"
       "BCD"},  // one column per character, not per byte
  };
  for (const Case& c : cases) {
    MemoryPrinter printer;
    {
      PrinterText paper(printer);
      paper.print(c.before);
      paper.tab(c.column);
      EXPECT_EQ(paper.column(), c.column) << c.before;
    }  // the destructor sends the open line
    EXPECT_EQ(printer.printed, c.printed) << c.before << " tab " << c.column;
  }
}

TEST(PrinterText, AFaultStopsTheChannel) {
  MemoryPrinter printer;
  PrinterText paper(printer);
  paper.printLine("one");
  printer.fault = true;
  paper.printLine("two");
  EXPECT_FALSE(paper.ok());
  printer.fault = false;
  paper.printLine("three");  // nothing more once it faulted
  EXPECT_FALSE(paper.flush());
  EXPECT_EQ(printer.printed, "one\r\n");
}

TEST(PrinterText, KeepsTheFirstFault) {
  MemoryPrinter printer;
  PrinterText paper(printer);
  EXPECT_TRUE(paper.status().ok());
  printer.fault = true;
  paper.printLine("one");
  EXPECT_EQ(paper.status().kind(), StatusKind::kDeviceFault);
  EXPECT_EQ(paper.status().code(), 25);
}

}  // namespace
}  // namespace travero
