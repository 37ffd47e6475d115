// The test card in the real window under a private X server: the window
// must show the picture the headless device draws for the same keys, and
// the program must receive the same key codes when the keys are typed on
// the X keyboard.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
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
// Typed first; the capital needs Shift and so shows that characters come
// from the keyboard layout.
const char* const kTypedText = "ab1Z";
const std::vector<int> kTypedCodes = {97, 98, 49, 90};

std::string KeyScript() {
  std::string script = std::string("{snap before}") + kTypedText;
  for (const KeyCase& key : kKeyCases) script += key.script;
  return script + "{snap card}{Esc}";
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
    StopXvfb(server_);
    if (!HasFailure()) {
      fs::remove_all(dir_);
    } else {
      std::printf("pictures kept in %s\n", dir_.c_str());
    }
  }

  // Runs xdotool against the private display and returns its output.
  std::string XDoTool(const std::vector<std::string>& args, int timeoutMs = 10000) {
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

  // Starts the card in a window on a private X server; its window id.
  std::string StartCardWindow() {
    std::string reason;
    if (!StartXvfb(server_, 1280, 1024, 15000, reason)) {
      ADD_FAILURE() << reason;
      return "";
    }
    if (!StartChild(card_, {VDOME_TESTCARD}, {"DISPLAY=" + server_.display}, windowOut_, windowErr_,
                    dir_)) {
      ADD_FAILURE() << "the card did not start";
      return "";
    }
    std::string window =
        XDoTool({"search", "--sync", "--onlyvisible", "--name", "Vesper Dome"}, 20000);
    window = window.substr(0, window.find('\n'));
    if (window.empty()) {
      ADD_FAILURE() << "no window: " << ReadTextFile(windowErr_);
      return "";
    }
    // No window manager runs: the keyboard follows the focus set here.
    XDoTool({"mousemove", "--window", window, "200", "200"});
    XDoTool({"windowfocus", window});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return window;
  }

  std::string dir_;
  std::string windowOut_, windowErr_;
  XvfbServer server_;
  ChildProcess card_;
};

TEST_F(TestCardWindow, ShowsTheHeadlessPictureAndReceivesTheSameKeys) {
  // The headless run: the reference picture and key codes.
  const std::string script = dir_ + "/keys.txt";
  std::ofstream(script) << KeyScript();
  const std::string headlessOut = dir_ + "/headless.out";
  ASSERT_EQ(RunChild({VDOME_TESTCARD, "--headless", script, dir_}, {}, headlessOut, 30000), 0);
  EXPECT_EQ(ReadTextFile(headlessOut), ExpectedKeyLines());
  RgbImage before, card;
  ASSERT_TRUE(ReadPng(dir_ + "/before.png", before));
  ASSERT_TRUE(ReadPng(dir_ + "/card.png", card));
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
  ASSERT_TRUE(WaitForLines(windowOut_, codes, 10000)) << ReadTextFile(windowOut_);
  // The card presents at its next key wait, within a frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  const std::string capturePath = dir_ + "/capture.ppm";
  RgbImage capture;
  ASSERT_TRUE(CaptureWindow(server_, window, capturePath, capture));
  // The window's own keys: a picture, full screen on and off; none of them
  // reaches the program.
  XDoTool({"key", "--delay", "100", "Print", "alt+Return", "alt+Return"});
  // Back in its window, the picture is whole again (without a window
  // manager the full screen is never granted, and the window keeps its
  // size throughout).
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  RgbImage toggled;
  ASSERT_TRUE(CaptureWindow(server_, window, dir_ + "/toggled.ppm", toggled));
  XDoTool({"key", "Escape"});
  EXPECT_EQ(WaitChild(card_, 10000), 0) << ReadTextFile(windowErr_);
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
  // Smooth scaling blends colours at edges, so a pixel matches within a
  // tolerance and nearly all pixels must match.
  constexpr int kTolerance = 40;
  const double whole = MatchingShare(shown, card, 0, kPageHeight - 1, kTolerance);
  const double keysShown = MatchingShare(shown, card, kKeyRowsTop, kKeyRowsBottom, kTolerance);
  const double keysMissing = MatchingShare(shown, before, kKeyRowsTop, kKeyRowsBottom, kTolerance);
  std::printf("matching pixels: whole card %.4f, key rows %.4f, key rows before the keys %.4f\n",
              whole, keysShown, keysMissing);
  EXPECT_GT(whole, 0.99);
  EXPECT_GT(keysShown, 0.99);
  ASSERT_EQ(toggled.width, capture.width);
  ASSERT_EQ(toggled.height, capture.height);
  const double afterToggles = MatchingShare(SamplePicture(toggled, kPageWidth, kPageHeight), card,
                                            0, kPageHeight - 1, kTolerance);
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
  XDoTool({"windowsize", window, "1000", "500"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A key makes the card wait again, so the new size is surely presented.
  XDoTool({"key", "x"});
  ASSERT_TRUE(WaitForLines(windowOut_, 1, 10000));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string capturePath = dir_ + "/capture.ppm";
  RgbImage capture;
  ASSERT_TRUE(CaptureWindow(server_, window, capturePath, capture));
  ASSERT_EQ(capture.width, 1000);
  ASSERT_EQ(capture.height, 500);
  // The 4:3 picture is 666 wide, centred: bars of 167 columns each side.
  for (int y = 0; y < 500; y += 7) {
    for (int x : {0, 100, 165, 834, 900, 999}) {
      const uint8_t* p = capture.At(x, y);
      ASSERT_EQ(p[0] + p[1] + p[2], 0) << "bar pixel " << x << "," << y;
    }
  }
  const RgbImage shown = SamplePicture(capture, kPageWidth, kPageHeight);
  // Above the echoed keys the picture is the card without keys, blended
  // by the smooth scaling; a picture of another card does not match.
  const double share = BlendMatchingShare(shown, before, 0, kKeyRowsTop - 2, 24);
  const double shifted = BlendMatchingShare(shown, Shifted(before, 4), 0, kKeyRowsTop - 2, 24);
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
  EXPECT_EQ(WaitChild(card_, 10000), 0) << ReadTextFile(windowErr_);
  EXPECT_EQ(ReadTextFile(windowOut_), "");
}

}  // namespace
