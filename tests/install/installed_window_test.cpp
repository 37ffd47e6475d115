// The installed program in a real window under a private X server, started
// as the desktop entry starts it: the launcher makes the run folder, vdome
// shows the sky that the headless runner draws for the same keys, a
// PrintScreen picture ends up in ~/Pictures, and "9" ends with exit code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/config_record.h"
#include "support/child_process.h"
#include "support/rgb_image.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageHeight = 350;
constexpr int kTolerance = 40;  // smooth scaling blends colours at edges

const char* const kAnswers[] = {"1989", "12", "1", "20.00"};

// The share of the pixels lit in either picture (a channel above
// `tolerance`) whose channels all lie within `tolerance` of each other: the
// stars and the Moon, a small part of a night sky, count in full.
double LitMatchingShare(const RgbImage& a, const RgbImage& b, int tolerance) {
  size_t lit = 0, matching = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      bool isLit = false, same = true;
      for (int c = 0; c < 3; ++c) {
        isLit = isLit || p[c] > tolerance || q[c] > tolerance;
        same = same && std::abs(int(p[c]) - int(q[c])) <= tolerance;
      }
      lit += isLit;
      matching += isLit && same;
    }
  }
  return lit == 0 ? 1.0 : double(matching) / double(lit);
}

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

  // The headless runner's picture for `keys`, in a copy of the run folder
  // the launcher made; the run ends at a key wait (the menu).
  RgbImage HeadlessPicture(const fs::path& runFolder, const std::string& keys) {
    const fs::path folder = root_ / "headless";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(runFolder)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    std::ofstream(folder / "keys.txt") << keys;
    EXPECT_EQ(RunChild({"sh", "-c",
                        "cd '" + folder.string() + "' && exec '" + VDOME_HEADLESS + "' keys.txt ."},
                       {}, "", 60000),
              86)
        << "the headless run ends at a key wait";
    RgbImage picture;
    EXPECT_TRUE(ReadPng((folder / "final.png").string(), picture));
    return picture;
  }

  // The sky for the title key, mode 1, the default place facing east and
  // kAnswers.
  RgbImage HeadlessSky(const fs::path& runFolder) {
    std::string keys = "x113";
    for (const char* answer : kAnswers) keys += std::string(answer) + "{Enter}";
    return HeadlessPicture(runFolder, keys);
  }

  // Captures the window every 200 ms until its picture matches `expected` in
  // more than 99 % of the lit pixels, or until `timeoutMs` has passed; the
  // best share seen, with that capture in `shown`. (More than 99 % of all the
  // pixels of a night sky match that of another minute.)
  double WaitForLitPicture(const RgbImage& expected, int timeoutMs, RgbImage& shown) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    double best = -1;
    do {
      RgbImage capture;
      if (CaptureWindow(server_, window_, (root_ / "capture.ppm").string(), capture)) {
        const RgbImage sampled = SamplePicture(capture, expected.width, expected.height);
        const double share = LitMatchingShare(sampled, expected, kTolerance);
        if (share > best) {
          best = share;
          shown = sampled;
        }
        if (best > 0.99) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < deadline);
    return best;
  }

  // The launcher run as `command` (a shell command line) with the user's
  // environment and `environment`, until its window is shown and focused.
  void StartLauncher(const std::string& command, const std::vector<std::string>& environment) {
    const fs::path games = root_ / "usr/games";
    std::vector<std::string> all = {"DISPLAY=" + server_.display, "HOME=" + home_.string(),
                                    "XDG_DATA_HOME=" + (home_ / ".local/share").string(),
                                    "PATH=" + games.string() + ":/usr/bin:/bin"};
    all.insert(all.end(), environment.begin(), environment.end());
    const std::string out = (root_ / "launcher.out").string();
    ASSERT_TRUE(StartChild(launcher_, {"sh", "-c", command}, all, out, out));
    XDoTool({"search", "--sync", "--onlyvisible", "--name", "Vesper Dome"}, &window_);
    window_ = window_.substr(0, window_.find('\n'));
    ASSERT_FALSE(window_.empty()) << ReadTextFile(out);
    XDoTool({"mousemove", "--window", window_, "200", "200"});
    XDoTool({"windowfocus", window_});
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
  const std::string out = (root_ / "launcher.out").string();
  ASSERT_NO_FATAL_FAILURE(StartLauncher("exec " + exec, {}));

  const fs::path runFolder = home_ / ".local/share/vesper-dome";
  ASSERT_TRUE(fs::exists(runFolder / "vdome86.clr")) << ReadTextFile(out);
  const RgbImage sky = HeadlessSky(runFolder);

  // The title key, mode 1, the default place facing east, date and time.
  XDoTool({"type", "--delay", "50", "x113"});
  for (const char* answer : kAnswers) {
    XDoTool({"type", "--delay", "50", answer});
    XDoTool({"key", "Return"});
  }
  RgbImage shown;
  EXPECT_GT(WaitForLitPicture(sky, 20000, shown), 0.99)
      << "the window shows the headless runner's sky";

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
  EXPECT_EQ(MatchingShare(saved, sky, 0, kPageHeight - 1, 0), 1.0)
      << "the screenshot is the picture on the screen";
  EXPECT_NE(ReadTextFile(out).find("screenshot saved as " + moved.string()), std::string::npos)
      << ReadTextFile(out);
}

// A default place as vdomecfg writes it.
struct DefaultPlace {
  const char* name;
  Real48 latitude;
  int16_t zone;  // hours west of Greenwich
};

// `vesper-dome --now` with the system clock set for the launcher and
// everything it starts (faketime, with its library for programs that run
// threads): the first sky is the headless runner's for the answers of that
// moment in the default place's standard time, written out here by hand.
// The clock runs on from the set moment, a few seconds past a whole minute.
TEST_F(InstalledWindow, NowShowsTheSkyOfTheMomentTheClockSays) {
  struct Case {
    const char* what;
    const char* utc;            // the clock's start, in UTC
    const DefaultPlace* place;  // nullptr: the launcher's defaults (Greenwich, zone 0)
    const char* options;
    const char* keys;             // what the options answer, by hand
    const char* minuteLaterKeys;  // the same a minute later
  };
  const DefaultPlace tokyo = {"Tokyo", 35.68_r, -9};
  const DefaultPlace newYork = {"New York", 40.71_r, 5};
  const Case cases[] = {
      {"an evening at Greenwich, on the first start", "1989-12-01 20:00:03", nullptr, "--now",
       "x1131989{Enter}12{Enter}1{Enter}20.00{Enter}",
       "x1131989{Enter}12{Enter}1{Enter}20.01{Enter}"},
      // 15:10 UTC on 30 June is 0:10 on 1 July nine hours east.
      {"past midnight east of Greenwich", "2026-06-30 15:10:03", &tokyo, "--now --facing south",
       "x1122026{Enter}7{Enter}1{Enter}0.10{Enter}", "x1122026{Enter}7{Enter}1{Enter}0.11{Enter}"},
      // 3:45 UTC on New Year's Day is still 31 December five hours west.
      {"31 December", "2027-01-01 03:45:03", &newYork, "--now --facing west",
       "x1142026{Enter}12{Enter}31{Enter}22.45{Enter}",
       "x1142026{Enter}12{Enter}31{Enter}22.46{Enter}"},
      // --keys after --now: the time and solar data of that evening.
      {"the keys of --keys after those of --now", "2027-01-01 03:45:03", &newYork,
       "--now --facing west --keys 3", "x1142026{Enter}12{Enter}31{Enter}22.45{Enter}3",
       "x1142026{Enter}12{Enter}31{Enter}22.46{Enter}3"},
  };
  std::string reason;
  ASSERT_TRUE(StartXvfb(server_, 1280, 1024, 15000, reason)) << reason;
  const fs::path runFolder = home_ / ".local/share/vesper-dome";
  const std::string out = (root_ / "launcher.out").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home_ / ".local");
    if (c.place != nullptr) {
      ConfigRecord record;
      record.graphicsChoice = '1';
      record.cardSetting1 = 2;
      record.cricketSounds = 'n';
      record.defaultLocationName = c.place->name;
      record.defaultLatitude = c.place->latitude;
      record.defaultTimeZone = c.place->zone;
      const auto bytes = EncodeConfigRecord(record);
      fs::create_directories(runFolder);
      std::ofstream(runFolder / kConfigFileName, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // The zone of the host says nothing to vdome: a zone far from the
    // configured ones.
    ASSERT_NO_FATAL_FAILURE(
        StartLauncher(std::string("exec faketime -m '") + c.utc + " UTC' vesper-dome " + c.options,
                      {"TZ=America/Los_Angeles"}));
    const RgbImage expected = HeadlessPicture(runFolder, c.keys);
    RgbImage shown;
    EXPECT_GT(WaitForLitPicture(expected, 20000, shown), 0.99)
        << "the window shows the headless runner's picture for " << c.keys;
    // The comparison tells a minute apart.
    EXPECT_LT(LitMatchingShare(shown, HeadlessPicture(runFolder, c.minuteLaterKeys), kTolerance),
              0.99)
        << c.minuteLaterKeys;
    if (std::string(c.options).find("--keys") != std::string::npos) XDoTool({"key", "Escape"});
    XDoTool({"type", "9"});
    EXPECT_EQ(WaitChild(launcher_, 20000), 0) << ReadTextFile(out);
  }
}

}  // namespace
