// The installed program in a real window under a private X server, started
// as the desktop entry starts it: the launcher makes the run folder, vdome
// shows the sky that the headless runner draws for the same keys, a
// PrintScreen picture ends up in ~/Pictures, and "9" ends with exit code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/rgb_image.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageHeight = 350;
constexpr int kTolerance = 40;  // smooth scaling blends colours at edges

const char* const kAnswers[] = {"1989", "12", "1", "20.00"};

class InstalledWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vdome-installed-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    home_ = root_ / "home";
    fs::create_directories(home_ / "Pictures");
    ASSERT_EQ(
        RunChild({"cmake", "--install", VDOME_BUILD_DIR, "--prefix", (root_ / "usr").string()}, {},
                 (root_ / "install.out").string(), 60000),
        0)
        << ReadTextFile((root_ / "install.out").string());
  }
  void TearDown() override {
    StopChild(launcher_);
    StopXvfb(server_);
    if (!HasFailure()) {
      fs::remove_all(root_);
    } else {
      std::printf("files kept in %s\n", root_.c_str());
    }
  }

  void XDoTool(const std::vector<std::string>& args, std::string* output = nullptr) {
    const std::string out = (root_ / "xdotool.out").string();
    EXPECT_EQ(RunXDoTool(server_, args, out, 20000), 0) << args.front();
    if (output) *output = ReadTextFile(out);
  }

  // The best share of matching pixels until the window shows `expected`.
  double WaitForPicture(const RgbImage& expected, int timeoutMs) {
    return WaitForWindowPicture(server_, window_, expected, (root_ / "capture.ppm").string(),
                                kTolerance, timeoutMs);
  }

  // The command of the installed desktop entry's Exec line.
  std::string DesktopExec() {
    for (const auto& entry : fs::directory_iterator(root_ / "usr/share/applications")) {
      std::istringstream lines(ReadTextFile(entry.path().string()));
      std::string line;
      while (std::getline(lines, line)) {
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
      }
    }
    return "";
  }

  // The sky for the same keys on the headless runner, in a copy of the run
  // folder the launcher made.
  RgbImage HeadlessSky(const fs::path& runFolder) {
    const fs::path folder = root_ / "headless";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(runFolder)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    std::ofstream(folder / "keys.txt")
        << "x113" << kAnswers[0] << "{Enter}" << kAnswers[1] << "{Enter}" << kAnswers[2]
        << "{Enter}" << kAnswers[3] << "{Enter}";
    EXPECT_EQ(RunChild({"sh", "-c",
                        "cd '" + folder.string() + "' && exec '" + VDOME_HEADLESS + "' keys.txt ."},
                       {}, "", 60000),
              86)
        << "the headless run ends at the menu";
    RgbImage sky;
    EXPECT_TRUE(ReadPng((folder / "final.png").string(), sky));
    return sky;
  }

  fs::path root_, home_;
  XvfbServer server_;
  ChildProcess launcher_;
  std::string window_;
};

TEST_F(InstalledWindow, StartedAsTheDesktopEntrySaysItShowsTheSkyAndEndsWithNine) {
  const std::string exec = DesktopExec();
  ASSERT_EQ(exec, "vesper-dome");
  std::string reason;
  ASSERT_TRUE(StartXvfb(server_, 1280, 1024, 15000, reason)) << reason;
  const fs::path games = root_ / "usr/games";
  const std::string out = (root_ / "launcher.out").string();
  ASSERT_TRUE(StartChild(launcher_, {"sh", "-c", "exec " + exec},
                         {"DISPLAY=" + server_.display, "HOME=" + home_.string(),
                          "XDG_DATA_HOME=" + (home_ / ".local/share").string(),
                          "PATH=" + games.string() + ":/usr/bin:/bin"},
                         out, out));
  XDoTool({"search", "--sync", "--onlyvisible", "--name", "Vesper Dome"}, &window_);
  window_ = window_.substr(0, window_.find('\n'));
  ASSERT_FALSE(window_.empty()) << ReadTextFile(out);
  XDoTool({"mousemove", "--window", window_, "200", "200"});
  XDoTool({"windowfocus", window_});

  const fs::path runFolder = home_ / ".local/share/vesper-dome";
  ASSERT_TRUE(fs::exists(runFolder / "vdome86.clr")) << ReadTextFile(out);
  const RgbImage sky = HeadlessSky(runFolder);

  // The title key, mode 1, the default place facing east, date and time.
  XDoTool({"type", "--delay", "50", "x113"});
  for (const char* answer : kAnswers) {
    XDoTool({"type", "--delay", "50", answer});
    XDoTool({"key", "Return"});
  }
  EXPECT_GT(WaitForPicture(sky, 20000), 0.99) << "the window shows the headless runner's sky";

  XDoTool({"key", "Print"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  fs::path shot;
  while (shot.empty() && std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : fs::directory_iterator(runFolder)) {
      if (entry.path().filename().string().rfind("vdome-", 0) == 0) shot = entry.path();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(shot.empty()) << "PrintScreen saved no picture in the run folder";

  XDoTool({"type", "9"});
  EXPECT_EQ(WaitChild(launcher_, 20000), 0) << ReadTextFile(out);
  const fs::path moved = home_ / "Pictures" / shot.filename();
  RgbImage saved;
  ASSERT_TRUE(ReadPng(moved.string(), saved)) << ReadTextFile(out);
  ASSERT_EQ(saved.width, 1280) << "the screenshot is at 4:3 with square pixels";
  ASSERT_EQ(saved.height, 960);
  EXPECT_EQ(MatchingShare(SamplePicture(saved, sky.width, kPageHeight), sky, 0, kPageHeight - 1, 0),
            1.0)
      << "the screenshot is the picture on the screen";
  EXPECT_NE(ReadTextFile(out).find("screenshot saved as " + moved.string()), std::string::npos)
      << ReadTextFile(out);
}

}  // namespace
