// The real window under a private X server: the start-up typed with
// xdotool, the sky with its menu bar shown as the headless runner draws it
// for the same keys, and "9" ending the program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// The same start-up both ways: the title key, mode 1, the default place,
// facing north, 28 February 1989 at 20.45.
const char* const kHeadlessKeys = "x1111989{Enter}2{Enter}28{Enter}20.45{Enter}";
const char* const kTypedKeys = "x 1 1 1 1 9 8 9 Return 2 Return 2 8 Return 2 0 period 4 5 Return";

bool Have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Shell(const std::string& command, const std::string& display) {
  return RunCommand("env DISPLAY=" + display + " " + command, "", nullptr) == 0 ? "ok" : "";
}

// Mean difference per channel (0 … 255) of two images of one size, over
// the rows y1 … y2 (all rows by default).
double MeanDifference(const RgbImage& a, const RgbImage& b, int y1 = 0, int y2 = -1) {
  if (a.width != b.width || a.height != b.height) return 255;
  if (y2 < 0) y2 = a.height - 1;
  double sum = 0;
  const size_t from = static_cast<size_t>(y1) * a.width * 3;
  const size_t to = static_cast<size_t>(y2 + 1) * a.width * 3;
  for (size_t i = from; i < to; ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(to - from);
}

// The rows of the menu bar on the 350-line screen.
constexpr int kMenuTop = 309, kMenuBottom = 339;

// The headless picture for a key script: final.png when the script ends.
RgbImage HeadlessPicture(const RunFolder& folder, const std::string& keys,
                         const std::string& name) {
  const std::string outDir = folder.path() + "/" + name;
  fs::create_directory(outDir);
  RunCommand(BinPath("vdome-headless") + " - " + outDir, keys, nullptr);
  RgbImage image;
  ReadPng(outDir + "/final.png", image);
  return image;
}

TEST(WindowTest, TypedStartUpShowsTheHeadlessSkyAndNineEnds) {
  for (const char* tool : {"Xvfb", "xdotool", "import", "convert"}) {
    if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  const RgbImage sky = HeadlessPicture(folder, kHeadlessKeys, "sky");
  const RgbImage title = HeadlessPicture(folder, "", "title");
  const RgbImage noBar = HeadlessPicture(folder, std::string(kHeadlessKeys) + "1", "nobar");
  ASSERT_EQ(sky.width, 640);
  ASSERT_EQ(title.width, 640);

  // Declared in this order, the program is stopped before its display.
  XvfbServer server;
  ChildProcess program;
  std::string reason;
  ASSERT_TRUE(StartXvfb(server, 1024, 768, 15000, reason)) << reason;
  const std::string& display = server.display;

  ASSERT_TRUE(StartChild(program, {BinPath("vdome")},
                         {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"}, "", ""));
  const std::string window = WaitForXWindow(server, "^Vesper Dome(?! setup)");
  ASSERT_FALSE(window.empty()) << "no window appeared";
  ASSERT_TRUE(FocusXWindow(server, window));
  ASSERT_FALSE(Shell(std::string("xdotool key --delay 60 ") + kTypedKeys, display).empty());

  // The picture inside the window's 4:3 area, brought to the page's size.
  const std::string shot = folder.path() + "/shot.png";
  const std::string small = folder.path() + "/small.png";
  double toSky = 255, toTitle = 0, barToSky = 255, barToNoBar = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowEventMs);
  for (bool first = true; std::chrono::steady_clock::now() < deadline; first = false) {
    if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (Shell("import -window " + window + " " + shot, display).empty()) continue;
    RgbImage full;
    if (!ReadPng(shot, full)) continue;
    int w = full.width, h = full.width * 3 / 4;
    if (h > full.height) {
      h = full.height;
      w = full.height * 4 / 3;
    }
    const std::string crop = std::to_string(w) + "x" + std::to_string(h) + "+" +
                             std::to_string((full.width - w) / 2) + "+" +
                             std::to_string((full.height - h) / 2);
    if (Shell("convert " + shot + " -crop " + crop + " +repage -resize 640x350! " + small, display)
            .empty()) {
      continue;
    }
    RgbImage picture;
    if (!ReadPng(small, picture)) continue;
    toSky = MeanDifference(picture, sky);
    toTitle = MeanDifference(picture, title);
    barToSky = MeanDifference(picture, sky, kMenuTop, kMenuBottom);
    barToNoBar = MeanDifference(picture, noBar, kMenuTop, kMenuBottom);
    if (toSky < 4 && toSky * 4 < toTitle && barToSky * 3 < barToNoBar) break;
  }
  RecordProperty("meanDifferenceToSky", std::to_string(toSky));
  RecordProperty("meanDifferenceToTitle", std::to_string(toTitle));
  EXPECT_LT(toSky, 4) << "the window does not show the headless sky";
  EXPECT_LT(toSky * 4, toTitle) << "the comparison cannot tell the sky from the title";
  RecordProperty("menuBarDifferenceToSky", std::to_string(barToSky));
  RecordProperty("menuBarDifferenceWithoutBar", std::to_string(barToNoBar));
  EXPECT_LT(barToSky * 3, barToNoBar)
      << "the menu bar is not shown as the headless runner shows it";

  Shell("xdotool key 9", display);
  EXPECT_EQ(WaitChild(program, kWindowEventMs), 0);
}

}  // namespace
