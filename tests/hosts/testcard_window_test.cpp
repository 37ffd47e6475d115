// The test card in the real window under a private X server: the window
// must show the picture the headless device draws for the same keys, and
// the program must receive the same key codes when the keys are typed on
// the X keyboard.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/close_window.h"
#include "support/rgb_image.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 350;
// Rows of the card where the received keys are echoed.
constexpr int kKeyRowsTop = 247;
constexpr int kKeyRowsBottom = 325;
// Smooth scaling blends colours at edges, so a pixel matches within a
// tolerance and nearly all pixels must match.
constexpr int kTolerance = 40;

// Each key once as the key script writes it, as xdotool presses it, and
// as the codes the program must receive.
struct KeyCase {
  const char* script;
  const char* xKey;
  std::vector<int> codes;
};
const std::vector<KeyCase> kKeyCases = {
    {"{Space}", "space", {32}},
    {"{Enter}", "Return", {13}},
    {"{Backspace}", "BackSpace", {8}},
    {"{Tab}", "Tab", {9}},
    {"{F1}", "F1", {0, 59}},
    {"{F10}", "F10", {0, 68}},
    {"{Up}", "Up", {0, 72}},
    {"{Down}", "Down", {0, 80}},
    {"{Left}", "Left", {0, 75}},
    {"{Right}", "Right", {0, 77}},
    {"{Home}", "Home", {0, 71}},
    {"{End}", "End", {0, 79}},
    {"{PgUp}", "Prior", {0, 73}},
    {"{PgDn}", "Next", {0, 81}},
    {"{Ins}", "Insert", {0, 82}},
    {"{Del}", "Delete", {0, 83}},
    // The keypad without Num Lock is the cursor block.
    {"{Home}", "KP_Home", {0, 71}},
};
// Pressed after the window's own keys (which the card never sees): once
// the card has it, they were handled.
const KeyCase kAfterWindowKeys = {"{Space}", "space", {32}};
// Typed first; the capital needs Shift and so shows that characters come
// from the keyboard layout.
const char* const kTypedText = "ab1Z";
const std::vector<int> kTypedCodes = {97, 98, 49, 90};

std::string KeyScript() {
  std::string script = std::string("{snap before}") + kTypedText;
  for (const KeyCase& key : kKeyCases) script += key.script;
  return script + "{snap card}" + kAfterWindowKeys.script + "{snap toggled}{Esc}";
}

std::vector<std::string> PressedXKeys() {
  std::vector<std::string> keys;
  for (const KeyCase& key : kKeyCases) keys.push_back(key.xKey);
  return keys;
}

std::vector<int> CodesBeforeEscape() {
  std::vector<int> codes = kTypedCodes;
  for (const KeyCase& key : kKeyCases)
    codes.insert(codes.end(), key.codes.begin(), key.codes.end());
  return codes;
}

// What the card prints: one "key CODE" line per key, Escape (27) last.
std::string ExpectedKeyLines() {
  std::string lines;
  for (int code : CodesBeforeEscape()) lines += "key " + std::to_string(code) + "\n";
  for (int code : kAfterWindowKeys.codes) lines += "key " + std::to_string(code) + "\n";
  return lines + "key 27\n";
}

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The picture moved `dx` pixels to the right (black comes in at the left).
RgbImage Shifted(const RgbImage& image, int dx) {
  RgbImage out = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t* d = &out.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
      for (int c = 0; c < 3; ++c) d[c] = x >= dx ? image.At(x - dx, y)[c] : 0;
    }
  }
  return out;
}

class TestCardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vdome-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    windowOut_ = dir_ + "/window.out";
    windowErr_ = dir_ + "/window.err";
  }
  void TearDown() override {
    StopChild(card_);
    watch_.reset();  // its connection closed while the server is still there
    StopXvfb(server_);
    if (!HasFailure()) {
      fs::remove_all(dir_);
    } else {
      std::printf("pictures kept in %s\n", dir_.c_str());
    }
  }

  // Runs xdotool against the private display and returns its output.
  std::string XDoTool(const std::vector<std::string>& args, int timeoutMs = kWindowEventMs) {
    const std::string out = dir_ + "/xdotool.out";
    EXPECT_EQ(RunXDoTool(server_, args, out, timeoutMs), 0) << "xdotool " << args.front();
    return ReadTextFile(out);
  }

  // Waits until the card's standard output holds `lines` lines.
  bool WaitForLines(const std::string& path, int lines, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (CountLines(ReadTextFile(path)) >= lines) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Starts the card in a window on a private X server; its window id,
  // waited for, with the keyboard's focus.
  std::string StartCardWindow() {
    std::string reason;
    if (!StartXvfb(server_, 1280, 1024, 15000, reason)) {
      ADD_FAILURE() << reason;
      return "";
    }
    // Watched from before the card starts, so every window it shows is seen.
    watch_ = std::make_unique<XWindowWatch>(server_);
    if (!watch_->watching()) {
      ADD_FAILURE() << "the display cannot be watched";
      return "";
    }
    if (!StartChild(card_, {VDOME_TESTCARD}, {"DISPLAY=" + server_.display}, windowOut_, windowErr_,
                    dir_)) {
      ADD_FAILURE() << "the card did not start";
      return "";
    }
    const std::string window = WaitForXWindow(server_, "^Vesper Dome(?! setup)");
    if (window.empty()) {
      ADD_FAILURE() << "no window: " << ReadTextFile(windowErr_);
      return "";
    }
    ExpectTheOneWindow(window);
    if (!FocusXWindow(server_, window)) {
      ADD_FAILURE() << "the window took no focus";
      return "";
    }
    return window;
  }

  // The window shown is the only one the card ever showed, and it is still
  // there: no window was shown and then replaced by another.
  void ExpectTheOneWindow(const std::string& window) {
    EXPECT_EQ(watch_->Mapped(), std::set<std::string>{window}) << "the windows shown";
    EXPECT_EQ(watch_->Destroyed(), std::set<std::string>{}) << "the windows shown and gone";
  }

  // Captures the window until its picture shows `expected`, the key rows
  // included, in more than 99 % of the pixels; false if it never did. The
  // last capture in `capture`.
  bool WaitForCard(const std::string& window, const RgbImage& expected, const std::string& name,
                   RgbImage& capture) {
    return WaitForCapture(
        server_, window, dir_ + "/" + name + ".ppm", kWindowEventMs,
        [&](const RgbImage& shown) {
          const RgbImage page = SamplePicture(shown, kPageWidth, kPageHeight);
          return MatchingShare(page, expected, 0, kPageHeight - 1, kTolerance) > 0.99 &&
                 MatchingShare(page, expected, kKeyRowsTop, kKeyRowsBottom, kTolerance) > 0.99;
        },
        &capture);
  }

  std::string dir_;
  std::string windowOut_, windowErr_;
  XvfbServer server_;
  std::unique_ptr<XWindowWatch> watch_;
  ChildProcess card_;
};

TEST_F(TestCardWindow, ShowsTheHeadlessPictureAndReceivesTheSameKeys) {
  // The headless run: the reference picture and key codes.
  const std::string script = dir_ + "/keys.txt";
  std::ofstream(script) << KeyScript();
  const std::string headlessOut = dir_ + "/headless.out";
  ASSERT_EQ(RunChild({VDOME_TESTCARD, "--headless", script, dir_}, {}, headlessOut, 30000), 0);
  EXPECT_EQ(ReadTextFile(headlessOut), ExpectedKeyLines());
  RgbImage before, card, toggledCard;
  ASSERT_TRUE(ReadPng(dir_ + "/before.png", before));
  ASSERT_TRUE(ReadPng(dir_ + "/card.png", card));
  ASSERT_TRUE(ReadPng(dir_ + "/toggled.png", toggledCard));
  ASSERT_EQ(card.width, kPageWidth);
  ASSERT_EQ(card.height, kPageHeight);

  // The window run under its own X server.
  const std::string window = StartCardWindow();
  ASSERT_FALSE(window.empty());
  XDoTool({"type", "--delay", "60", kTypedText});
  std::vector<std::string> press = {"key", "--delay", "60"};
  const std::vector<std::string> keys = PressedXKeys();
  press.insert(press.end(), keys.begin(), keys.end());
  XDoTool(press);
  const int codes = static_cast<int>(CodesBeforeEscape().size());
  ASSERT_TRUE(WaitForLines(windowOut_, codes, kWindowEventMs)) << ReadTextFile(windowOut_);
  // The card presents at its next key wait.
  RgbImage capture;
  EXPECT_TRUE(WaitForCard(window, card, "capture", capture)) << "the card with the keys";
  ASSERT_GT(capture.width, 0) << "no capture of the window";

  // The window's own keys: a picture, full screen on and off; none of them
  // reaches the program. The key after them shows they were handled.
  XDoTool({"key", "--delay", "100", "Print", "alt+Return", "alt+Return", kAfterWindowKeys.xKey});
  ASSERT_TRUE(WaitForLines(windowOut_, codes + 1, kWindowEventMs)) << ReadTextFile(windowOut_);
  // Back in its window, the picture is whole again (without a window
  // manager the full screen is never granted, and the window keeps its
  // size throughout).
  RgbImage toggled;
  EXPECT_TRUE(WaitForCard(window, toggledCard, "toggled", toggled))
      << "the card after full screen on and off";
  ASSERT_GT(toggled.width, 0) << "no capture of the window";
  ExpectTheOneWindow(window);
  XDoTool({"key", "Escape"});
  EXPECT_EQ(WaitChild(card_, kWindowEventMs), 0) << ReadTextFile(windowErr_);
  EXPECT_EQ(ReadTextFile(windowOut_), ExpectedKeyLines());
  // PrintScreen wrote the visible page, named by date and time, into the
  // program's current directory, at 4:3 with square pixels: sampled at the
  // centre of each page pixel's block, the headless picture exactly.
  std::string picture;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("vdome-", 0) == 0 && entry.path().extension() == ".png") picture = name;
  }
  ASSERT_TRUE(std::regex_match(picture, std::regex(R"(vdome-\d{8}-\d{6}\.png)"))) << picture;
  RgbImage saved;
  ASSERT_TRUE(ReadPng(dir_ + "/" + picture, saved));
  ASSERT_EQ(saved.width, 1280);
  ASSERT_EQ(saved.height, 960);
  EXPECT_EQ(SamplePicture(saved, kPageWidth, kPageHeight).rgb, card.rgb);

  EXPECT_EQ(capture.width * 3, capture.height * 4) << "the default window is 4:3";
  const RgbImage shown = SamplePicture(capture, kPageWidth, kPageHeight);
  const double whole = MatchingShare(shown, card, 0, kPageHeight - 1, kTolerance);
  const double keysShown = MatchingShare(shown, card, kKeyRowsTop, kKeyRowsBottom, kTolerance);
  const double keysMissing = MatchingShare(shown, before, kKeyRowsTop, kKeyRowsBottom, kTolerance);
  std::printf("matching pixels: whole card %.4f, key rows %.4f, key rows before the keys %.4f\n",
              whole, keysShown, keysMissing);
  EXPECT_GT(whole, 0.99);
  EXPECT_GT(keysShown, 0.99);
  ASSERT_EQ(toggled.width, capture.width);
  ASSERT_EQ(toggled.height, capture.height);
  const double afterToggles = MatchingShare(SamplePicture(toggled, kPageWidth, kPageHeight),
                                            toggledCard, 0, kPageHeight - 1, kTolerance);
  std::printf("matching pixels after full screen on and off: %.4f\n", afterToggles);
  EXPECT_GT(afterToggles, 0.99);
  // The echo of the keys is visible: the picture from before the keys
  // matches the window clearly worse there.
  EXPECT_LT(keysMissing, keysShown - 0.01);
}

TEST_F(TestCardWindow, AResizedWindowShowsThePictureAt4To3BetweenBlackBars) {
  const std::string script = dir_ + "/keys.txt";
  std::ofstream(script) << "{snap before}{Esc}";
  ASSERT_EQ(RunChild({VDOME_TESTCARD, "--headless", script, dir_}, {}, "", 30000), 0);
  RgbImage before;
  ASSERT_TRUE(ReadPng(dir_ + "/before.png", before));

  const std::string window = StartCardWindow();
  ASSERT_FALSE(window.empty());
  // Wider than 4:3, and no whole multiple of the page in either direction.
  constexpr int kWidth = 1000, kHeight = 500;
  XDoTool({"windowsize", window, std::to_string(kWidth), std::to_string(kHeight)});
  // A key makes the card wait again, so the new size is surely presented.
  XDoTool({"key", "x"});
  ASSERT_TRUE(WaitForLines(windowOut_, 1, kWindowEventMs));
  // The 4:3 picture is 666 wide, centred: bars of 167 columns each side.
  const int barColumns[] = {0, 100, 165, 834, 900, 999};
  auto barsBlack = [&](const RgbImage& capture) {
    for (int y = 0; y < kHeight; y += 7) {
      for (int x : barColumns) {
        const uint8_t* p = capture.At(x, y);
        if (p[0] + p[1] + p[2] != 0) return false;
      }
    }
    return true;
  };
  // Above the echoed keys the picture is the card without keys, blended
  // by the smooth scaling, once the new size is presented.
  constexpr int kBlendTolerance = 24;
  auto aboveKeys = [&](const RgbImage& capture, const RgbImage& card) {
    return BlendMatchingShare(SamplePicture(capture, kPageWidth, kPageHeight), card, 0,
                              kKeyRowsTop - 2, kBlendTolerance);
  };
  RgbImage capture;
  WaitForCapture(
      server_, window, dir_ + "/capture.ppm", kWindowEventMs,
      [&](const RgbImage& shown) {
        return shown.width == kWidth && shown.height == kHeight && barsBlack(shown) &&
               aboveKeys(shown, before) > 0.99;
      },
      &capture);
  ASSERT_EQ(capture.width, kWidth);
  ASSERT_EQ(capture.height, kHeight);
  for (int y = 0; y < kHeight; y += 7) {
    for (int x : barColumns) {
      const uint8_t* p = capture.At(x, y);
      ASSERT_EQ(p[0] + p[1] + p[2], 0) << "bar pixel " << x << "," << y;
    }
  }
  // A picture of another card does not match.
  const double share = aboveKeys(capture, before);
  const double shifted = aboveKeys(capture, Shifted(before, 4));
  std::printf("matching pixels above the keys: %.4f, of the card 4 pixels to the right: %.4f\n",
              share, shifted);
  EXPECT_GT(share, 0.99);
  EXPECT_LT(shifted, share - 0.02);
}

TEST_F(TestCardWindow, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
  const std::string window = StartCardWindow();
  ASSERT_FALSE(window.empty());
  // The card is waiting for a key: the wait must notice the close.
  ASSERT_TRUE(CloseXWindow(server_.display, window));
  EXPECT_EQ(WaitChild(card_, kWindowEventMs), 0) << ReadTextFile(windowErr_);
  EXPECT_EQ(ReadTextFile(windowOut_), "");
}

}  // namespace
