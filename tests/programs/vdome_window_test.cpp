// vdome in the real window under a private X server: the title, the key
// that ends it, the start-up answered on the X keyboard and "9" ending the
// program; the window shows what the headless runner draws for the same
// keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/config_record.h"
#include "shell/sky_for_now.h"
#include "support/child_process.h"
#include "support/rgb_image.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 40;  // smooth scaling blends colours at edges

class VdomeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vdome-window-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (const auto& entry : fs::directory_iterator(fs::path(VDOME_SOURCE_DIR) / "data")) {
      if (entry.is_regular_file() && entry.path().filename() != "README") {
        fs::copy_file(entry.path(), fs::path(dir_) / entry.path().filename());
      }
    }
    ConfigRecord record;
    record.graphicsChoice = '1';
    record.cardSetting1 = 2;
    record.cricketSounds = 'n';
    record.defaultLatitude = 34.05_r;
    record.defaultLocationName = "Home";
    record.defaultTimeZone = 8;
    const auto bytes = EncodeConfigRecord(record);
    std::ofstream(fs::path(dir_) / kConfigFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void TearDown() override {
    StopChild(vdome_);
    StopXvfb(server_);
    if (!HasFailure()) {
      fs::remove_all(dir_);
    } else {
      std::printf("pictures kept in %s\n", dir_.c_str());
    }
  }

  void XDoTool(const std::vector<std::string>& args, std::string* output = nullptr) {
    const std::string out = dir_ + "/xdotool.out";
    EXPECT_EQ(RunXDoTool(server_, args, out), 0) << args.front();
    if (output) *output = ReadTextFile(out);
  }

  // The best share of matching pixels until the window shows `expected`.
  double WaitForPicture(const RgbImage& expected, const std::string& name, int timeoutMs) {
    return WaitForWindowPicture(server_, window_, expected, dir_ + "/" + name + ".ppm", kTolerance,
                                timeoutMs);
  }

  // The same on the lit pixels, for a sky or a table of its figures: more
  // than 99 % of all the pixels of a night sky match the sky of another
  // minute, and those of a table the table with one figure changed.
  double WaitForLitPicture(const RgbImage& expected, const std::string& name, int timeoutMs) {
    return WaitForWindowLitPicture(server_, window_, expected, dir_ + "/" + name + ".ppm",
                                   kTolerance, timeoutMs);
  }

  // The headless runner's final picture for `keys`, named `name`.
  RgbImage HeadlessPicture(const std::string& keys, const std::string& name) {
    const std::string out = dir_ + "/" + name;
    fs::create_directory(out);
    std::ofstream(out + "/keys.txt") << keys;
    RunChild({"sh", "-c",
              "cd " + dir_ + " && exec " + VDOME_HEADLESS + " " + name + "/keys.txt " + name},
             {}, "", 60000);
    RgbImage picture;
    EXPECT_TRUE(ReadPng(out + "/final.png", picture)) << name;
    return picture;
  }

  // vdome with `options` in the run folder, on the private X server: its
  // window, waited for, with the keyboard's focus.
  void StartVdome(const std::string& options = "") {
    std::string reason;
    ASSERT_TRUE(StartXvfb(server_, 1280, 1024, 15000, reason)) << reason;
    ASSERT_TRUE(StartChild(vdome_, {"sh", "-c", "cd " + dir_ + " && exec " + VDOME + " " + options},
                           {"DISPLAY=" + server_.display}, dir_ + "/vdome.out",
                           dir_ + "/vdome.err"));
    window_ = WaitForXWindow(server_, "^Vesper Dome(?! setup)");
    ASSERT_FALSE(window_.empty()) << ReadTextFile(dir_ + "/vdome.err");
    ASSERT_TRUE(FocusXWindow(server_, window_));
  }

  // Waits until the window's title (its _NET_WM_NAME, as window managers
  // show it) is `expected`; the last title seen.
  std::string WaitForTitle(const std::string& expected) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowEventMs);
    std::string title;
    for (;;) {
      title = XWindowProperty(server_, window_, "_NET_WM_NAME", "UTF8_STRING");
      if (title == expected || std::chrono::steady_clock::now() > deadline) return title;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  std::string dir_;
  XvfbServer server_;
  ChildProcess vdome_;
  std::string window_;
};

TEST_F(VdomeWindow, TitleKeyStartUpAndNineAsInTheHeadlessRunner) {
  const std::string script = dir_ + "/keys.txt";
  std::ofstream(script) << "{snap title}x{snap loading}";
  ASSERT_EQ(RunChild({"sh", "-c", "cd " + dir_ + " && exec " + VDOME_HEADLESS + " keys.txt ."}, {},
                     "", 60000),
            86)
      << "the headless run ends at the first question";
  RgbImage title, loading;
  ASSERT_TRUE(ReadPng(dir_ + "/title.png", title));
  ASSERT_TRUE(ReadPng(dir_ + "/loading.png", loading));

  const std::string startUp = "1989{Enter}2{Enter}28{Enter}20.45{Enter}";
  const RgbImage sky = HeadlessPicture("x111" + startUp, "sky");

  ASSERT_NO_FATAL_FAILURE(StartVdome());
  EXPECT_GT(WaitForPicture(title, "title", kWindowEventMs), 0.99) << "the title screen";
  XDoTool({"type", "x"});
  EXPECT_GT(WaitForPicture(loading, "loading", kWindowEventMs), 0.99)
      << "the loading notice and the first question";
  EXPECT_LT(WaitForPicture(title, "not-title", 0), 0.99) << "the key changed the picture";

  // Mode 1, the default place facing north, a date and time, then "9".
  XDoTool({"type", "--delay", "50", "111"});
  for (const char* answer : {"1989", "2", "28", "20.45"}) {
    XDoTool({"type", "--delay", "50", answer});
    XDoTool({"key", "Return"});
  }
  EXPECT_GT(WaitForLitPicture(sky, "sky", kWindowEventMs), 0.99) << "the sky of the answers";
  XDoTool({"type", "9"});
  EXPECT_EQ(WaitChild(vdome_, kWindowEventMs), 0) << ReadTextFile(dir_ + "/vdome.err");
}

TEST_F(VdomeWindow, QueuedKeysAnswerTheStartUpThenTheKeyboardIsRead) {
  // The directives only the headless runner can carry out are skipped.
  const std::string startUp = "x1131989{Enter}2{Enter}28{Enter}20.45{Enter}";
  const RgbImage sky = HeadlessPicture(startUp, "sky");
  const RgbImage table = HeadlessPicture(startUp + "3", "table");
  ASSERT_NO_FATAL_FAILURE(StartVdome("--keys '{snap a}" + startUp + "{idle 100}'"));
  EXPECT_GT(WaitForLitPicture(sky, "sky", kWindowEventMs), 0.99) << "the sky of the queued answers";
  EXPECT_LT(WaitForPicture(table, "not-table", 0), 0.99) << "the table is not the sky";
  XDoTool({"type", "3"});
  EXPECT_GT(WaitForLitPicture(table, "table", kWindowEventMs), 0.99)
      << "the keyboard's key after the queue";
  XDoTool({"key", "Escape"});
  XDoTool({"type", "9"});
  EXPECT_EQ(WaitChild(vdome_, kWindowEventMs), 0) << ReadTextFile(dir_ + "/vdome.err");
  EXPECT_FALSE(fs::exists(dir_ + "/a.png"));
}

TEST_F(VdomeWindow, ScreenReaderWritesEachScreensWordsAndTheSkyInOrder) {
  // Greenwich typed as a latitude, facing east, 1 December 1989 at 20.00
  // in zone 0; the table, and the end.
  ASSERT_NO_FATAL_FAILURE(StartVdome(
      "--screen-reader --keys 'x1251.48{Enter}31989{Enter}12{Enter}1{Enter}20.00{Enter}0{Enter}"
      "3{Esc}9'"));
  EXPECT_EQ(WaitChild(vdome_, kWindowEventMs), 0) << ReadTextFile(dir_ + "/vdome.err");
  const std::string said = ReadTextFile(dir_ + "/vdome.out");
  // Each in its turn: the title, the questions, the sky in words, the
  // menu bar, the table.
  size_t at = 0;
  for (const char* line :
       {"Vesper Dome\n", "SELECT MODE BY NUMBER:\n", "SELECT HORIZON BY NUMBER:\n",
        "1 December 1989, 20:00, zone 0, latitude 51.48 north. Night.\n"
        "Facing east, from the horizon.\n",
        "On the screen: Jupiter, low in the east northeast.\n",
        "1:REMOVE MENU 2:OPTIONS 3:TIME/SOLAR DATA 4:CONSTELLATIONS 5:PLANETS\n"
        "6:SCROLL 7:MOON  9:RETURN TO DOS\n",
        "DATE: December 1,1989  Julian Day: 2447862.33\n", "Jupiter 06 39 ",
        "MOON: Waxing   0.11 Illuminated\n", "1:REMOVE MENU"}) {
    const size_t found = said.find(line, at);
    EXPECT_NE(found, std::string::npos) << "not said, or not in its turn: " << line << "\n" << said;
    if (found != std::string::npos) at = found + 1;
  }
  // Nothing unchanged is said again: the menu bar comes twice, once
  // before the table and once after it.
  size_t bars = 0;
  for (size_t p = said.find("9:RETURN TO DOS"); p != std::string::npos;
       p = said.find("9:RETURN TO DOS", p + 1))
    ++bars;
  EXPECT_EQ(bars, 2u) << said;
}

TEST_F(VdomeWindow, NowShowsTheSkyOfThisMinuteFacingTheGivenWay) {
  // The answers of the minutes before and after the start; the window
  // shows the sky of one of them (zone 8 as configured, facing west).
  const std::time_t before = std::time(nullptr);
  ASSERT_NO_FATAL_FAILURE(StartVdome("--now --facing west"));
  const std::time_t after = std::time(nullptr);
  // Waited for at once, as the program may have started in either minute.
  std::vector<RgbImage> skies = {HeadlessPicture(SkyForNowKeys(8, before, '4'), "early")};
  if (SkyForNowKeys(8, after, '4') != SkyForNowKeys(8, before, '4')) {
    skies.push_back(HeadlessPicture(SkyForNowKeys(8, after, '4'), "late"));
  }
  double best = 0;
  WaitForCapture(server_, window_, dir_ + "/now.ppm", kWindowEventMs, [&](const RgbImage& capture) {
    for (const RgbImage& sky : skies) {
      const RgbImage shown = SamplePicture(capture, sky.width, sky.height);
      best = std::max(best, LitMatchingShare(shown, sky, kTolerance));
    }
    return best > 0.99;
  });
  EXPECT_GT(best, 0.99) << "the sky of now, facing west";
  XDoTool({"type", "9"});
  EXPECT_EQ(WaitChild(vdome_, kWindowEventMs), 0) << ReadTextFile(dir_ + "/vdome.err");
}

// Outside the picture, the window's title names the screen shown and its
// way out; before the first key it also names the screenshots' keys,
// which a window manager may take for its own.
TEST_F(VdomeWindow, TheTitleNamesTheScreenAndItsWayOut) {
  ASSERT_NO_FATAL_FAILURE(StartVdome());
  const std::string title = "Vesper Dome \u2014 ";
  const std::string menu = title + "menu bar \u2014 9 ends the program";
  const std::string questions =
      title + "the questions \u2014 a valid answer goes on (no question can be left without one)";
  EXPECT_EQ(
      WaitForTitle(title + "title \u2014 any key goes on to the questions \u2014 screenshots: "
                           "PrintScreen or Ctrl+F5"),
      title +
          "title \u2014 any key goes on to the questions \u2014 screenshots: PrintScreen "
          "or Ctrl+F5");
  XDoTool({"type", "x"});
  EXPECT_EQ(WaitForTitle(questions), questions);
  XDoTool({"type", "--delay", "50", "111"});
  for (const char* answer : {"1989", "2", "28", "20.45"}) {
    XDoTool({"type", "--delay", "50", answer});
    XDoTool({"key", "Return"});
  }
  EXPECT_EQ(WaitForTitle(menu), menu);
  struct Step {
    std::vector<std::string> keys;  // xdotool's names
    std::string title;              // after them
  };
  const Step steps[] = {
      {{"3"}, title + "3: time and solar data \u2014 Escape returns to the menu"},
      {{"Escape"}, menu},
      {{"1"}, title + "1: remove menu \u2014 Escape brings the menu back"},
      {{"Escape"}, menu},
      {{"6"}, title + "6: scrolling \u2014 Escape returns to the menu"},
      {{"Escape"}, menu},
      {{"7"}, title + "7: the Moon \u2014 any key returns to the menu"},
      {{"space"}, menu},
      {{"2"},
       title + "2: options \u2014 9 ends the list (Escape does nothing here): the marked "
               "questions, then the new sky"},
      {{"Escape"},
       title + "2: options \u2014 9 ends the list (Escape does nothing here): the marked "
               "questions, then the new sky"},
      {{"9"}, menu},
  };
  for (const Step& step : steps) {
    for (const std::string& key : step.keys) XDoTool({"key", key});
    EXPECT_EQ(WaitForTitle(step.title), step.title) << "after " << step.keys.front();
  }
  XDoTool({"type", "9"});
  EXPECT_EQ(WaitChild(vdome_, kWindowEventMs), 0) << ReadTextFile(dir_ + "/vdome.err");
}

}  // namespace
