// Screenshots in the real window under a private X server: PrintScreen and
// Ctrl+F5 on the title screen, in the 350-row and the 200-row mode, each
// save a 1280 × 960 picture into the program's folder that, sampled at the
// centre of each page pixel's block, is the headless runner's picture of
// the same screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/rgb_image.h"
#include "support/run_folder.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPageWidth = 640;
constexpr int kTolerance = 40;  // the window's smooth scaling blends edges

struct ShotCase {
  char graphicsChoice;
  int pageHeight;
  const char* xKey;  // as xdotool presses it
};
const ShotCase kShotCases[] = {{'1', 350, "Print"}, {'2', 200, "ctrl+F5"}};

// The screenshots in `folder` that can be read whole, by file name.
std::vector<std::pair<std::string, RgbImage>> Screenshots(const std::string& folder) {
  std::vector<std::pair<std::string, RgbImage>> shots;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    RgbImage image;
    if (name.rfind("vdome-", 0) == 0 && ReadPng(entry.path().string(), image)) {
      shots.emplace_back(name, std::move(image));
    }
  }
  return shots;
}

TEST(ScreenshotWindow, TheKeysSaveTheTitleAt4To3WithEveryPagePixelInItsBlock) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0) {
      GTEST_SKIP() << tool << " is not installed";
    }
  }
  for (const ShotCase& shot : kShotCases) {
    SCOPED_TRACE(shot.xKey);
    RunFolder folder;
    folder.WriteConfig(ConfigFor(shot.graphicsChoice));
    const std::string headlessOut = folder.path() + "/headless";
    fs::create_directory(headlessOut);
    RunCommand(BinPath("vdome-headless") + " - " + headlessOut, "", nullptr);
    RgbImage title;
    ASSERT_TRUE(ReadPng(headlessOut + "/final.png", title));
    ASSERT_EQ(title.width, kPageWidth);
    ASSERT_EQ(title.height, shot.pageHeight);

    // Declared in this order, the program is stopped before its display.
    XvfbServer server;
    ChildProcess program;
    std::string reason;
    ASSERT_TRUE(StartXvfb(server, 1280, 1024, 15000, reason)) << reason;
    ASSERT_TRUE(StartChild(program, {BinPath("vdome")},
                           {"DISPLAY=" + server.display, "SDL_AUDIODRIVER=dummy"}, "",
                           folder.path() + "/vdome.err", folder.path()));
    const std::string window = WaitForXWindow(server, "^Vesper Dome(?! setup)");
    ASSERT_FALSE(window.empty()) << ReadTextFile(folder.path() + "/vdome.err");
    ASSERT_TRUE(FocusXWindow(server, window));
    ASSERT_GT(WaitForWindowPicture(server, window, title, folder.path() + "/capture.ppm",
                                   kTolerance, kWindowEventMs),
              0.99)
        << "the window does not show the title";

    // Two pictures, one after the other: the second one gets a name of
    // its own even within the same second.
    ASSERT_EQ(RunXDoTool(server, {"key", "--delay", "100", shot.xKey, shot.xKey}, ""), 0);
    std::vector<std::pair<std::string, RgbImage>> shots;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowEventMs);
    while (shots.size() < 2 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shots = Screenshots(folder.path());
    }
    ASSERT_EQ(shots.size(), 2u) << ReadTextFile(folder.path() + "/vdome.err");
    for (const auto& [name, image] : shots) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(std::regex_match(name, std::regex(R"(vdome-\d{8}-\d{6}(-2)?\.png)")));
      ASSERT_EQ(image.width, 1280);
      ASSERT_EQ(image.height, 960);
      EXPECT_EQ(SamplePicture(image, kPageWidth, shot.pageHeight).rgb, title.rgb)
          << "the screenshot is not the page";
    }
    EXPECT_NE(shots[0].first, shots[1].first);
  }
}

}  // namespace
