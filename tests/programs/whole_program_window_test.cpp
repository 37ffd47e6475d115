// The whole program in the real window under a private X server, typed
// with xdotool from the start-up to "9": after every screen the window
// must show what the headless runner shows for the same keys, and the
// program must end with exit code 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/rgb_image.h"
#include "support/run_folder.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 350;
// Smooth scaling blends colours at edges: a pixel matches within this
// tolerance, and nearly all pixels must match.
constexpr int kTolerance = 40;
constexpr double kMatching = 0.99;

// One screen of the walk: the keys that lead to it from the screen before,
// in the key-script notation of the headless runner.
struct Step {
  const char* name;
  std::string keys;
  // The rows where this screen must differ from the one before: all of
  // them, or those of a small change.
  int changeTop = 0;
  int changeBottom = kPageHeight - 1;
};

// Every menu key once, each screen left as a user leaves it.
const std::vector<Step> kSteps = {
    {"title", ""},
    // A sky for one date, the default place, facing south, 28 February
    // 1989 at 20.45.
    {"startSky", "x1121989{Enter}2{Enter}28{Enter}20.45{Enter}"},
    // 1: the bar hidden, and back with Escape.
    {"menuRemoved", "1"},
    {"menuBack", "{Esc}"},
    // 2: the options list, the year marked, asked and changed.
    {"optionsList", "2"},
    {"yearMarked", "2"},
    {"yearAsked", "9"},
    {"changedSky", "1990{Enter}"},
    // 3: the time and position table, left with Escape.
    {"timeTable", "3"},
    {"tableLeft", "{Esc}"},
    // 5: the planet finder; facing south in 1990 no body is in view, and
    // its message stays until Escape.
    {"planetFinder", "5"},
    {"finderLeft", "{Esc}"},
    // 7: the Moon view, left with any key.
    {"moonView", "7"},
    {"moonLeft", "x"},
    // 4: the constellations in view, Orion traced with its label, the
    // label hidden with F1 (only its rows change), Escape.
    {"constellationList", "4"},
    {"orionTraced", "8{Enter}"},
    {"labelHidden", "{F1}", 310, 340},
    {"constellationsLeft", "{Esc}"},
    // 6: the compass label, a turn to the left, a tilt up, Escape.
    {"scrollLabel", "6"},
    {"turnedLeft", "{Left}"},
    {"tiltedUp", "{Up}"},
    {"scrollLeft", "{Esc}"},
};

// The information screens over a sky with bodies in view.
const std::vector<Step> kWestSteps = {
    {"title", ""},          {"westSky", "x1141989{Enter}2{Enter}28{Enter}20.45{Enter}"},
    {"timeTable", "3"},     {"tableLeft", "{Esc}"},
    {"marsRinged", "5"},    {"marsPrompt", "a"},
    {"jupiterRinged", "b"}, {"jupiterPrompt", "c"},
    {"passEnded", "d"},     {"finderLeft", "{Esc}"},
    {"moonView", "7"},      {"moonLeft", "x"},
};

// A key of the script notation as xdotool names it.
std::vector<std::string> XKeys(const std::string& script) {
  static const std::vector<std::pair<std::string, std::string>> kNamed = {
      {"Enter", "Return"}, {"Esc", "Escape"},  {"Backspace", "BackSpace"},
      {"Tab", "Tab"},      {"Space", "space"}, {"Up", "Up"},
      {"Down", "Down"},    {"Left", "Left"},   {"Right", "Right"},
      {"Home", "Home"},    {"End", "End"},     {"PgUp", "Prior"},
      {"PgDn", "Next"},    {"Ins", "Insert"},  {"Del", "Delete"},
  };
  std::vector<std::string> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '{') {
      const size_t end = script.find('}', i);
      const std::string name = script.substr(i + 1, end - i - 1);
      std::string xName = name;  // F1 … F10 are named alike
      for (const auto& [ours, theirs] : kNamed) {
        if (ours == name) xName = theirs;
      }
      keys.push_back(xName);
      i = end;
    } else if (c == '.') {
      keys.push_back("period");
    } else if (c == '-') {
      keys.push_back("minus");
    } else {
      keys.push_back(std::string(1, c));
    }
  }
  return keys;
}

class WholeProgramWindow : public ::testing::Test {
 protected:
  WholeProgramWindow() : folder_(AllDataFiles()) {}

  void TearDown() override {
    StopChild(program_);
    StopXvfb(server_);
    if (HasFailure()) {
      // The pictures of a failed walk stay for a look.
      const std::string kept = "/tmp/vdome-walk-" + std::to_string(getpid());
      fs::create_directories(kept);
      for (const auto& entry : fs::directory_iterator(folder_.path())) {
        if (entry.path().extension() == ".png" || entry.path().extension() == ".ppm") {
          fs::copy_file(entry.path(), fs::path(kept) / entry.path().filename(),
                        fs::copy_options::overwrite_existing);
        }
      }
      std::printf("pictures kept in %s\n", kept.c_str());
    }
  }

  std::string XDoTool(const std::vector<std::string>& args, int timeoutMs = kWindowEventMs) {
    const std::string out = folder_.path() + "/xdotool.out";
    EXPECT_EQ(RunXDoTool(server_, args, out, timeoutMs), 0) << "xdotool " << args.front();
    return ReadTextFile(out);
  }

  // Types `steps` into the window and compares each screen with the
  // headless runner's for the same keys, then ends the program with "9".
  void Walk(const std::vector<Step>& steps) {
    for (const char* tool : {"xdotool", "import"}) {
      if (RunChild({"sh", "-c", std::string("command -v ") + tool}, {}, "", 10000) != 0) {
        GTEST_SKIP() << tool << " is not installed";
      }
    }
    folder_.WriteConfig(ConfigFor('1'));

    // The headless walk: a snapshot of every screen, then "9".
    std::string script;
    for (const Step& step : steps) script += step.keys + "{snap " + step.name + "}";
    std::ofstream(folder_.path() + "/walk.keys") << script << "9";
    ASSERT_EQ(RunChild({BinPath("vdome-headless"), folder_.path() + "/walk.keys", folder_.path()},
                       {}, "", 60000),
              0);
    std::vector<RgbImage> expected;
    for (const Step& step : steps) {
      RgbImage image;
      ASSERT_TRUE(ReadPng(folder_.path() + "/" + step.name + ".png", image)) << step.name;
      ASSERT_EQ(image.width, kPageWidth);
      expected.push_back(image);
    }

    // The window walk, with the same keys.
    std::string reason;
    ASSERT_TRUE(StartXvfb(server_, 1280, 1024, 15000, reason)) << reason;
    ASSERT_TRUE(StartChild(
        program_, {BinPath("vdome")}, {"DISPLAY=" + server_.display, "SDL_AUDIODRIVER=dummy"},
        folder_.path() + "/vdome.out", folder_.path() + "/vdome.err", folder_.path()));
    const std::string window = WaitForXWindow(server_, "^Vesper Dome(?! setup)");
    ASSERT_FALSE(window.empty()) << ReadTextFile(folder_.path() + "/vdome.err");
    ASSERT_TRUE(FocusXWindow(server_, window));

    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      if (!step.keys.empty()) {
        std::vector<std::string> press = {"key", "--delay", "60"};
        for (const std::string& key : XKeys(step.keys)) press.push_back(key);
        XDoTool(press);
      }
      // The screen is shown once the program waits for the next key; a
      // picture of the screen before must match clearly worse. A small
      // change leaves nearly all of the screen before, so the wait is for
      // both: the screen, and the change in its rows.
      constexpr double kClearlyWorse = 0.001;
      double share = 0, before = 0, changed = 0;
      WaitForCapture(server_, window, folder_.path() + "/capture.ppm", kWindowEventMs,
                     [&](const RgbImage& capture) {
                       const RgbImage shown = SamplePicture(capture, kPageWidth, kPageHeight);
                       share = MatchingShare(shown, expected[i], 0, kPageHeight - 1, kTolerance);
                       changed = MatchingShare(shown, expected[i], step.changeTop,
                                               step.changeBottom, kTolerance);
                       before = i == 0 ? 0
                                       : MatchingShare(shown, expected[i - 1], step.changeTop,
                                                       step.changeBottom, kTolerance);
                       return share > kMatching && (i == 0 || before < changed - kClearlyWorse);
                     });
      std::printf("%-12s matching %.4f, the screen before %.4f\n", step.name, share, before);
      ASSERT_GT(share, kMatching) << "the window does not show " << step.name;
      if (i > 0) {
        EXPECT_LT(before, changed - kClearlyWorse) << step.name << " looks like the screen before";
      }
    }

    XDoTool({"key", "9"});
    EXPECT_EQ(WaitChild(program_, kWindowEventMs), 0)
        << ReadTextFile(folder_.path() + "/vdome.err");
  }

  RunFolder folder_;
  XvfbServer server_;
  ChildProcess program_;
};

TEST_F(WholeProgramWindow, EveryMenuKeyShowsTheHeadlessScreensAndNineEndsWithZero) {
  Walk(kSteps);
}

// Facing west on the same evening Mars and Jupiter are in view: the
// planet finder rings each with its name and runs to its end, and the
// waning Moon of the view is lit on its left.
TEST_F(WholeProgramWindow, InformationScreensFacingWestShowTheHeadlessScreens) {
  Walk(kWestSteps);
}

}  // namespace
