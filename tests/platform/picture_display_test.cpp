// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/picture_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ansi_display.h"
#include "platform/graphics_screen.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_picture_display.h"
#include "support/memory_keyboard.h"
#include "support/pictures.h"
#include "support/test_platform.h"

namespace travero {
namespace {

class FakePictures : public PictureDisplay {
 public:
  explicit FakePictures(bool shows) : shows_(shows) {}
  bool beginPicture(const GraphicsPixels& pixels) override {
    ++begun;
    pixels_ = &pixels;
    return shows_;
  }
  void pictureChanged() override { ++changes; }
  void endPicture() override { ++ended; }
  bool lit(int x, int y) const {
    return (*pixels_)[static_cast<size_t>(y)][static_cast<size_t>(x)];
  }

  int begun = 0, changes = 0, ended = 0;

 private:
  bool shows_;
  const GraphicsPixels* pixels_ = nullptr;
};

bool hasBraille(const std::string& text) {
  return text.find("\xe2\xa0") != std::string::npos || text.find("\xe2\xa1") != std::string::npos ||
         text.find("\xe2\xa2") != std::string::npos || text.find("\xe2\xa3") != std::string::npos;
}

TEST(PictureScreenWithPictures, AShownPictureLeavesTheTextScreenBlank) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("travero-shown-pictures-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::TestPlatform tp;
  FakePictures pictures(true);
  PictureScreen graphics(tp.console, dir.string(), {}, &pictures);
  tp.console.printLine("before");
  ASSERT_TRUE(graphics.open().ok());
  EXPECT_EQ(pictures.begun, 1);
  EXPECT_EQ(tp.screen.rowText(1), "");
  graphics.line(0, 0, 639, 199);
  graphics.line(700, 5, 800, 5);  // wholly outside: no change
  graphics.line(10, 100, 20, 100);
  EXPECT_EQ(pictures.changes, 2);
  EXPECT_TRUE(pictures.lit(639, 199));
  EXPECT_TRUE(pictures.lit(15, 100));
  for (int r = 1; r <= TextScreen::kRows; ++r) EXPECT_EQ(tp.screen.rowText(r), "") << r;
  graphics.close();
  EXPECT_EQ(pictures.ended, 1);
  graphics.close();  // not open: nothing more
  EXPECT_EQ(pictures.ended, 1);
  EXPECT_FALSE(hasBraille(tp.transcript()));
  // The saved picture is the same either way.
  EXPECT_EQ(graphics.lastSaved(), (dir / "graphics-001.png").string());
  EXPECT_EQ(graphics.pixel(15, 100), 1);
  fs::remove_all(dir);
}

TEST(PictureScreenWithPictures, ADeclinedPictureIsBrailleAsEver) {
  testing::TestPlatform tp;
  FakePictures pictures(false);
  PictureScreen graphics(tp.console, {}, {}, &pictures);
  ASSERT_TRUE(graphics.open().ok());
  graphics.line(0, 0, 0, 0);
  EXPECT_EQ(tp.screen.cell(1, 1), U'\u2801');
  graphics.close();
  EXPECT_EQ(pictures.begun, 1);
  EXPECT_EQ(pictures.changes, 0);
  EXPECT_EQ(pictures.ended, 0);
  EXPECT_TRUE(hasBraille(tp.transcript()));
}

// The terminal display over pipes: no window size, so the picture is
// 640 by 480 at the top left.
class TerminalPictures : public ::testing::Test {
 protected:
  TerminalPictures() {
    EXPECT_EQ(pipe(keys_), 0);
    EXPECT_EQ(pipe(shown_), 0);
    fcntl(shown_[0], F_SETFL, O_NONBLOCK);
    text_ = std::make_unique<AnsiDisplay>(shown_[1]);
  }
  ~TerminalPictures() override {
    for (int fd : {keys_[0], keys_[1], shown_[0], shown_[1]}) close(fd);
  }
  void type(const std::string& bytes) {
    EXPECT_EQ(write(keys_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string shown() {
    std::string all;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = read(shown_[0], buffer, sizeof buffer)) > 0) {
      all.append(buffer, static_cast<size_t>(n));
    }
    return all;
  }
  TerminalPictureDisplay display(PictureMode mode, bool keysFromTerminal = true) {
    terminalKeys_ = std::make_unique<TerminalKeyboard>(keys_[0]);
    return TerminalPictureDisplay(*text_, shown_[1],
                                  keysFromTerminal ? terminalKeys_.get() : nullptr, mode,
                                  [this] { return now_; });
  }
  void later(int ms) { now_ += std::chrono::milliseconds(ms); }

  int keys_[2] = {-1, -1};
  int shown_[2] = {-1, -1};
  std::unique_ptr<AnsiDisplay> text_;
  std::unique_ptr<TerminalKeyboard> terminalKeys_;  // reads the terminal's answers
  PicturePacing::Clock::time_point now_{};
  TextScreen screen_;
  MemoryKeyboard keyboard_{""};
};

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(TerminalPictures, AsksOnceAndShowsTheWholePictureBeforeTheWaitForAKey) {
  TerminalPictureDisplay pictures = display(PictureMode::kAsk);
  Console console(screen_, keyboard_, pictures);
  PictureScreen graphics(console, {}, {}, &pictures);
  console.printLine("a menu");
  console.present();
  shown();
  type("k\x1b[?62;4;22c");  // a key typed while the answer was on its way

  ASSERT_TRUE(graphics.open().ok());
  std::string out = shown();
  EXPECT_EQ(out.substr(0, 8), "\x1b[16t\x1b[c");  // no cell size in a pipe
  EXPECT_EQ(terminalKeys_->readKey(), "k");
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);  // no cursor over the picture
  EXPECT_EQ(count(out, "\x1bP"), 0u);
  later(5);
  graphics.line(0, 0, 639, 0);
  later(5);
  graphics.line(0, 199, 639, 199);
  EXPECT_EQ(count(shown(), "\x1bP"), 0u);  // drawn quickly: held back
  console.present();                       // the wait for a key
  out = shown();
  ASSERT_EQ(count(out, "\x1bP"), 1u);
  const size_t start = out.find("\x1b[1;1H\x1bP");
  ASSERT_NE(start, std::string::npos);
  std::string sixel = out.substr(start + 6, out.find("\x1b\\", start) + 2 - start - 6);
  const testing::GreyPicture image = testing::decodeSixel(sixel);
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  if (image.width == 640 && image.height == 480) {
    // Screen rows 0 and 199 are picture rows 0..2 and 478..479.
    EXPECT_EQ(image.at(5, 2), 255);
    EXPECT_EQ(image.at(5, 3), 0);
    EXPECT_EQ(image.at(5, 477), 0);
    EXPECT_EQ(image.at(5, 478), 255);
  }

  console.present();  // nothing changed: no image
  EXPECT_EQ(count(shown(), "\x1bP"), 0u);
  later(100);
  graphics.line(5, 5, 5, 5);  // long after the last image: sent at once
  EXPECT_EQ(count(shown(), "\x1bP"), 1u);
  later(10);
  graphics.line(6, 6, 6, 6);
  EXPECT_EQ(count(shown(), "\x1bP"), 0u);

  graphics.close();
  out = shown();
  // The image is cleared with the screen, the text drawn anew from the model.
  const size_t cleared = out.find("\x1b[2J\x1b[?25h");
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_NE(out.find("\x1b[?7l", cleared), std::string::npos);
  EXPECT_EQ(count(out, "\x1bP"), 0u);  // the held change died with the screen

  ASSERT_TRUE(graphics.open().ok());  // the answer is remembered
  EXPECT_EQ(count(shown(), "\x1b[c"), 0u);
  graphics.close();
}

// Cells of 8 by 16 make a text area of 640 by 400, which a picture of the
// whole 400 rows would fill to its last row; a terminal that scrolls with
// its images would then move the screen up a row and cut off the map's top.
// The picture is as tall as 24 rows at the most, centred across them.
TEST_F(TerminalPictures, ThePictureKeepsOffTheLastRow) {
  TerminalPictureDisplay pictures = display(PictureMode::kAsk);
  Console console(screen_, keyboard_, pictures);
  PictureScreen graphics(console, {}, {}, &pictures);
  type("\x1b[6;16;8t\x1b[?62;4c");
  ASSERT_TRUE(graphics.open().ok());
  graphics.line(0, 0, 639, 0);
  console.present();
  const std::string out = shown();
  const size_t start = out.find("\x1b[1;9H\x1bP");  // (640 - 512) / 2 pixels in
  ASSERT_NE(start, std::string::npos) << out.substr(0, 40);
  std::string sixel = out.substr(start + 6, out.find("\x1b\\", start) + 2 - start - 6);
  const testing::GreyPicture image = testing::decodeSixel(sixel);
  EXPECT_EQ(image.width, 512u);
  EXPECT_EQ(image.height, 384u);  // 24 rows of 16
  if (image.width == 512 && image.height == 384) {
    EXPECT_EQ(image.at(5, 0), 255);  // screen row 0 at the top
    EXPECT_EQ(image.at(5, 2), 0);
  }
  graphics.close();
}

TEST_F(TerminalPictures, ACellOver255PixelsIsNotBelievedAndThePictureAtMostFourTimes) {
  struct Case {
    std::string cellSize;
    unsigned width, height;
    std::string at;
  };
  const Case cases[] = {
      {"\x1b[6;3000;3000t", 640, 480, "\x1b[1;1H"},  // as if none was told
      {"\x1b[6;30000000;30000000t", 640, 480, "\x1b[1;1H"},
      {"\x1b[6;16;256t", 640, 480, "\x1b[1;1H"},
      // 20400 by 6120 pixels of text area: four times the shape, centred.
      {"\x1b[6;255;255t", 2560, 1920, "\x1b[9;35H"},
  };
  for (const Case& c : cases) {
    TerminalPictureDisplay pictures = display(PictureMode::kAsk);
    Console console(screen_, keyboard_, pictures);
    PictureScreen graphics(console, {}, {}, &pictures);
    type(c.cellSize + "\x1b[?62;4c");
    ASSERT_TRUE(graphics.open().ok());
    graphics.line(0, 0, 639, 0);
    console.present();
    const std::string out = shown();
    const size_t start = out.find(c.at + "\x1bP");
    ASSERT_NE(start, std::string::npos) << c.cellSize.substr(1);
    const size_t from = start + c.at.size();
    const testing::GreyPicture image =
        testing::decodeSixel(out.substr(from, out.find("\x1b\\", from) + 2 - from));
    EXPECT_EQ(image.width, c.width) << c.cellSize.substr(1);
    EXPECT_EQ(image.height, c.height) << c.cellSize.substr(1);
    graphics.close();
  }
}

TEST_F(TerminalPictures, NoAttribute4OrNoAnswerMeansBraille) {
  for (const char* reply : {"\x1b[?1;2c", ""}) {
    TerminalPictureDisplay pictures = display(PictureMode::kAsk);
    Console console(screen_, keyboard_, pictures);
    PictureScreen graphics(console, {}, {}, &pictures);
    type(reply);
    ASSERT_TRUE(graphics.open().ok());
    EXPECT_EQ(shown(), "\x1b[16t\x1b[c");
    graphics.line(0, 0, 0, 0);
    EXPECT_EQ(screen_.cell(1, 1), U'\u2801');
    graphics.close();
    ASSERT_TRUE(graphics.open().ok());
    EXPECT_EQ(count(shown(), "\x1b[c"), 0u) << "asked once a run";
    graphics.close();
  }
}

TEST_F(TerminalPictures, TheSettingDecidesWithoutAsking) {
  {
    TerminalPictureDisplay pictures = display(PictureMode::kBraille);
    GraphicsPixels pixels{};
    EXPECT_FALSE(pictures.beginPicture(pixels));
    EXPECT_EQ(shown(), "");
  }
  {
    // Keys from a script: nobody to answer.
    TerminalPictureDisplay pictures = display(PictureMode::kAsk, false);
    GraphicsPixels pixels{};
    EXPECT_FALSE(pictures.beginPicture(pixels));
    EXPECT_EQ(shown(), "");
  }
  {
    TerminalPictureDisplay pictures = display(PictureMode::kSixel, false);
    GraphicsPixels pixels{};
    EXPECT_TRUE(pictures.beginPicture(pixels));
    pictures.pictureChanged();
    pictures.present(screen_);
    const std::string out = shown();
    EXPECT_EQ(count(out, "\x1b[c"), 0u);
    EXPECT_EQ(count(out, "\x1bP"), 1u);
    // The program ends with the picture up: it goes with the screen.
    pictures.finish(screen_);
    EXPECT_NE(shown().find("\x1b[2J\x1b[?25h"), std::string::npos);
  }
}

TEST(PictureSetting, TRAVERO_GRAPHICSForcesOneOrAsks) {
  struct Case {
    const char* value;
    PictureMode mode;
  };
  const Case cases[] = {{"braille", PictureMode::kBraille}, {"SIXEL", PictureMode::kSixel},
                        {"sixel", PictureMode::kSixel},     {"", PictureMode::kAsk},
                        {"vga", PictureMode::kAsk},         {nullptr, PictureMode::kAsk}};
  const char* before = std::getenv("TRAVERO_GRAPHICS");
  const std::string saved = before != nullptr ? before : "";
  for (const Case& c : cases) {
    if (c.value != nullptr) {
      setenv("TRAVERO_GRAPHICS", c.value, 1);
    } else {
      unsetenv("TRAVERO_GRAPHICS");
    }
    EXPECT_EQ(configuredPictureMode(), c.mode) << (c.value != nullptr ? c.value : "unset");
  }
  if (before != nullptr) {
    setenv("TRAVERO_GRAPHICS", saved.c_str(), 1);
  } else {
    unsetenv("TRAVERO_GRAPHICS");
  }
}

}  // namespace
}  // namespace travero
