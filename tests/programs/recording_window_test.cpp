// Recordings of the real window under a private X server: --record holds
// what the window showed, the headless runner's pictures for the same
// keys in order, for no longer than the program ran; Ctrl+F6 records from
// one press to the next into a file named as the screenshots are; a
// time-lapse is the same file with the window as without it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/gif_frames.h"
#include "support/rgb_image.h"
#include "support/run_folder.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 40;  // the window's smooth scaling blends colours at edges
const std::string kFirstSky = "x1111989{Enter}2{Enter}28{Enter}20.45{Enter}";
const std::string kHourly = "x21{Enter}111989{Enter}2{Enter}28{Enter}20.45{Enter}";

bool ToolsThere() {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0) {
      return false;
    }
  }
  return true;
}

// The runner's picture at the end of `keys`.
RgbImage HeadlessPicture(const RunFolder& folder, const std::string& keys,
                         const std::string& name) {
  const std::string out = folder.path() + "/" + name;
  fs::create_directory(out);
  RunCommand(BinPath("vdome-headless") + " - " + out, keys, nullptr);
  RgbImage picture;
  EXPECT_TRUE(ReadPng(out + "/final.png", picture)) << name;
  return picture;
}

// Whether the pictures are frames of the recording in this order.
::testing::AssertionResult FramesInOrder(const GifFrames& frames,
                                         const std::vector<const RgbImage*>& pictures) {
  size_t at = 0;
  for (size_t k = 0; k < pictures.size(); ++k) {
    const RgbImage& picture = *pictures[k];
    while (at < frames.pictures.size() &&
           SamplePicture(frames.pictures[at], picture.width, picture.height).rgb != picture.rgb) {
      ++at;
    }
    if (at == frames.pictures.size()) {
      return ::testing::AssertionFailure()
             << "picture " << k + 1 << " is not among the " << frames.pictures.size()
             << " frames after the one before";
    }
  }
  return ::testing::AssertionSuccess();
}

// The first file vdome-DATE-TIME.gif in `folder` that decodes, waited for.
std::string WaitForKeyRecording(const std::string& folder, GifFrames& frames) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowEventMs);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (std::regex_match(name, std::regex(R"(vdome-\d{8}-\d{6}\.gif)")) &&
          ReadGif(entry.path().string(), frames)) {
        return name;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

TEST(RecordingWindow, RecordAndCtrlF6HoldWhatTheWindowShowed) {
  if (!ToolsThere()) GTEST_SKIP() << "Xvfb, xdotool or import is not installed";
  RunFolder folder(AllDataFiles());
  folder.WriteConfig(ConfigFor('1'));
  const RgbImage sky = HeadlessPicture(folder, kFirstSky, "sky");
  const RgbImage table = HeadlessPicture(folder, kFirstSky + "3", "table");
  const std::string capture = folder.path() + "/capture.ppm";

  // Declared in this order, the program is stopped before its display.
  XvfbServer server;
  ChildProcess program;
  std::string reason;
  ASSERT_TRUE(StartXvfb(server, 1280, 1024, 15000, reason)) << reason;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(StartChild(program, {BinPath("vdome"), "--record", "run.gif", "--keys", kFirstSky},
                         {"DISPLAY=" + server.display, "SDL_AUDIODRIVER=dummy"}, "",
                         folder.path() + "/vdome.err", folder.path()));
  const std::string window = WaitForXWindow(server, "^Vesper Dome(?! setup)");
  ASSERT_FALSE(window.empty()) << ReadTextFile(folder.path() + "/vdome.err");
  ASSERT_TRUE(FocusXWindow(server, window));
  ASSERT_GT(WaitForWindowLitPicture(server, window, sky, capture, kTolerance, kWindowEventMs), 0.99)
      << "the window does not show the sky";

  // Ctrl+F6, the table, Ctrl+F6 again: the window's title says while it
  // records.
  ASSERT_EQ(RunXDoTool(server, {"key", "ctrl+F6"}, ""), 0);
  EXPECT_FALSE(WaitForXWindow(server, "^Vesper Dome .*\\(recording\\)").empty());
  ASSERT_EQ(RunXDoTool(server, {"key", "3"}, ""), 0);
  ASSERT_GT(WaitForWindowLitPicture(server, window, table, capture, kTolerance, kWindowEventMs),
            0.99)
      << "the window does not show the table";
  ASSERT_EQ(RunXDoTool(server, {"key", "ctrl+F6"}, ""), 0);
  GifFrames keyFrames;
  const std::string keyName = WaitForKeyRecording(folder.path(), keyFrames);
  ASSERT_FALSE(keyName.empty()) << ReadTextFile(folder.path() + "/vdome.err");
  EXPECT_EQ(keyFrames.width, 1280);
  EXPECT_TRUE(FramesInOrder(keyFrames, {&sky, &table}));

  ASSERT_EQ(RunXDoTool(server, {"key", "Escape"}, ""), 0);
  ASSERT_GT(WaitForWindowLitPicture(server, window, sky, capture, kTolerance, kWindowEventMs),
            0.99);
  ASSERT_EQ(RunXDoTool(server, {"key", "9"}, ""), 0);
  ASSERT_EQ(WaitChild(program, kWindowEventMs), 0) << ReadTextFile(folder.path() + "/vdome.err");
  const double ranMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

  GifFrames frames;
  std::string error;
  ASSERT_TRUE(ReadGif(folder.path() + "/run.gif", frames, &error)) << error;
  EXPECT_TRUE(FramesInOrder(frames, {&sky, &table, &sky}));
  // From the first picture to the end: within the program's life.
  EXPECT_GT(frames.TotalCs(), 0);
  EXPECT_LE(frames.TotalCs() * 10.0, ranMs);
  EXPECT_GE(frames.TotalCs(), keyFrames.TotalCs());
}

TEST(RecordingWindow, ATimeLapseIsTheSameFileWithTheWindowAndWithout) {
  if (!ToolsThere()) GTEST_SKIP() << "Xvfb, xdotool or import is not installed";
  RunFolder folder(AllDataFiles());
  folder.WriteConfig(ConfigFor('1'));
  XvfbServer server;
  std::string reason;
  ASSERT_TRUE(StartXvfb(server, 1280, 1024, 15000, reason)) << reason;
  const std::vector<std::string> lapse = {BinPath("vdome"), "--keys", kHourly,
                                          "--steps",        "6",      "--time-lapse"};
  std::vector<std::string> shown = lapse, hidden = lapse;
  shown.push_back("shown.gif");
  hidden.push_back("hidden.gif");
  hidden.push_back("--no-window");
  for (const auto* argv : {&shown, &hidden}) {
    ChildProcess program;
    ASSERT_TRUE(StartChild(program, *argv, {"DISPLAY=" + server.display, "SDL_AUDIODRIVER=dummy"},
                           "", folder.path() + "/vdome.err", folder.path()));
    ASSERT_EQ(WaitChild(program, kWindowEventMs), 0) << ReadTextFile(folder.path() + "/vdome.err");
  }
  GifFrames frames;
  ASSERT_TRUE(ReadGif(folder.path() + "/shown.gif", frames));
  EXPECT_EQ(frames.pictures.size(), 6u);
  EXPECT_EQ(folder.ReadFile("shown.gif"), folder.ReadFile("hidden.gif"));
}

}  // namespace
