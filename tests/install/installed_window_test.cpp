// The installed program in a real window under a private X server, started
// as the desktop entry and its actions start it, without a terminal: the
// entry itself shows the sky of now (at moments the clock is set to by
// faketime, the sky of that moment in the default place, as with --now);
// its action "Start at the title" shows the title, and the sky that the
// headless runner draws for the keys typed then; a PrintScreen picture
// ends up in ~/Pictures, made for it, and "9" ends with exit code 0.
// Without settings the setup asks for them in a window of its own first
// (and so does the entry's setup action); closing it writes nothing and
// starts no planetarium.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "device/fonts.h"
#include "shell/sky_for_now.h"
#include "support/child_process.h"
#include "support/close_window.h"
#include "support/rgb_image.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageHeight = 350;
constexpr int kTolerance = 40;  // smooth scaling blends colours at edges

const char* const kAnswers[] = {"1989", "12", "1", "20.00"};

// The setup's answers: EGA, Oslo at 59.91 N in zone -1, no crickets; the
// name is typed with a slip taken back.
const char* const kSetupAnswers = "1\nOslo\n59.91\n-1\nn\n";
const std::vector<std::vector<std::string>> kSetupKeys = {{"1"},
                                                          {"O", "s", "l", "e", "BackSpace", "o"},
                                                          {"5", "9", "period", "9", "1"},
                                                          {"minus", "1"},
                                                          {"n"}};
// The default answers (the launcher's own for a first start in a terminal).
const char* const kDefaultAnswers = "1\nGreenwich\n51.48\n0\ny\n";

// The text screen: 80 × 25 cells of 8 × 8 pixels, light grey on black,
// and under it a row of cells for the status line, black on light grey
// (all black when there is none), the two shown at 4:3.
constexpr int kTextColumns = 80, kTextRows = 25, kCell = 8;
constexpr int kShownRows = kTextRows + 1;
constexpr unsigned char kLightGrey = 0xAA;

// The text screen showing `rows`, as the PC's text mode shows them, with
// the status line `status` under it.
RgbImage TextScreen(const std::vector<std::string>& rows, const std::string& status = "") {
  RgbImage screen;
  screen.width = kTextColumns * kCell;
  screen.height = kShownRows * kCell;
  screen.rgb.assign(static_cast<size_t>(screen.width) * screen.height * 3, 0);
  auto drawRow = [&](size_t row, const std::string& text, unsigned char ink, unsigned char paper) {
    for (size_t column = 0; column < size_t(kTextColumns); ++column) {
      const unsigned char code = column < text.size() ? text[column] : ' ';
      const unsigned char* glyph = kBitmapFont8x8[code];
      for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
          const bool lit = ((glyph[y] >> (7 - x)) & 1) != 0;
          const size_t at = ((row * kCell + y) * screen.width + column * kCell + x) * 3;
          screen.rgb[at] = screen.rgb[at + 1] = screen.rgb[at + 2] = lit ? ink : paper;
        }
      }
    }
  };
  for (size_t row = 0; row < rows.size() && row < size_t(kTextRows); ++row) {
    drawRow(row, rows[row], kLightGrey, 0);
  }
  if (!status.empty()) drawRow(kTextRows, status, 0, kLightGrey);
  return screen;
}

// The pixels of the text screen's cursor (two rows of its cell), the most
// that may differ from a picture of the text alone.
constexpr int kCursorPixels = 2 * kCell;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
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
    EXPECT_EQ(RunXDoTool(server_, args, out), 0) << args.front();
    if (output) *output = ReadTextFile(out);
  }

  // The best share of matching pixels until the window shows `expected`.
  double WaitForPicture(const RgbImage& expected, int timeoutMs) {
    return WaitForWindowPicture(server_, window_, expected, (root_ / "capture.ppm").string(),
                                kTolerance, timeoutMs);
  }

  // The same on the lit pixels, for a sky (more than 99 % of all the pixels
  // of a night sky match the sky of another minute); the best capture in
  // `shown`.
  double WaitForLitPicture(const RgbImage& expected, int timeoutMs, RgbImage* shown = nullptr) {
    return WaitForWindowLitPicture(server_, window_, expected, (root_ / "capture.ppm").string(),
                                   kTolerance, timeoutMs, shown);
  }

  // The command of the installed desktop entry's Exec line in `group`.
  std::string DesktopExec(const std::string& group = "Desktop Entry") {
    for (const auto& entry : fs::directory_iterator(root_ / "usr/share/applications")) {
      std::istringstream lines(ReadTextFile(entry.path().string()));
      std::string line, current;
      while (std::getline(lines, line)) {
        if (line.rfind('[', 0) == 0) current = line.substr(1, line.find(']') - 1);
        if (current == group && line.rfind("Exec=", 0) == 0) return line.substr(5);
      }
    }
    return "";
  }

  fs::path RunFolder() const { return home_ / ".local/share/vesper-dome"; }
  std::string LauncherOutput() const { return ReadTextFile((root_ / "launcher.out").string()); }

  // The launcher started by `argv` with the user's environment and
  // `environment` added to it; its output in launcher.out.
  void StartLauncher(const std::vector<std::string>& argv,
                     const std::vector<std::string>& environment) {
    const fs::path games = root_ / "usr/games";
    std::vector<std::string> all = {"DISPLAY=" + server_.display, "HOME=" + home_.string(),
                                    "XDG_DATA_HOME=" + (home_ / ".local/share").string(),
                                    "PATH=" + games.string() + ":/usr/bin:/bin"};
    all.insert(all.end(), environment.begin(), environment.end());
    const std::string out = (root_ / "launcher.out").string();
    ASSERT_TRUE(StartChild(launcher_, argv, all, out, out));
  }

  // The launcher as the desktop starts it: in a session of its own, with
  // no terminal (standard input is /dev/null).
  void StartFromTheMenu(const std::string& command,
                        const std::vector<std::string>& environment = {}) {
    StartLauncher({"setsid", "-w", "sh", "-c", "exec " + command}, environment);
  }

  // The launcher as typed on a terminal: script gives it a pseudo-terminal
  // of its own for standard input and output (and ends with its status).
  void StartOnATerminal(const std::string& command,
                        const std::vector<std::string>& environment = {}) {
    StartLauncher({"script", "-qefc", command, "/dev/null"}, environment);
  }

  // The first viewable window whose name matches `pattern`, waited for,
  // with the keyboard's focus; "" when it did not come or took no focus.
  std::string FindWindow(const std::string& pattern) {
    const std::string found = WaitForXWindow(server_, pattern);
    if (found.empty()) return "";
    if (!FocusXWindow(server_, found)) {
      ADD_FAILURE() << "the window " << found << " took no focus";
      return "";
    }
    return found;
  }

  // The installed setup program run in a terminal's place (a pipe) in
  // `folder`, with `answers`: its output, and its record in the folder.
  std::string SetupInAPipe(const fs::path& folder, const std::string& answers) {
    fs::create_directories(folder);
    std::ofstream(folder / "answers.txt") << answers;
    const std::string out = (root_ / "setup.out").string();
    EXPECT_EQ(
        RunChild({"sh", "-c",
                  "cd '" + folder.string() + "' && exec '" +
                      (root_ / "usr/lib/games/vesper-dome/vdomecfg").string() + "' <answers.txt"},
                 {}, out, 30000),
        0);
    return ReadTextFile(out);
  }

  // Captures the window until its picture shows the text screen of `rows`
  // and the status line `status` with at most `allowed` pixels differing
  // (the cursor's, say);
  // the fewest differing pixels seen. Every cell counts, so one character
  // missing or too many is seen.
  int WaitForTextScreen(const std::string& window, const std::vector<std::string>& rows,
                        int allowed, const std::string& status = "") {
    const RgbImage expected = TextScreen(rows, status);
    const int pixels = expected.width * expected.height;
    int fewest = pixels;
    WaitForCapture(server_, window, (root_ / "text.ppm").string(), kWindowEventMs,
                   [&](const RgbImage& capture) {
                     const RgbImage shown = SamplePicture(capture, expected.width, expected.height);
                     const double share =
                         MatchingShare(shown, expected, 0, expected.height - 1, kTolerance);
                     fewest = std::min(fewest, static_cast<int>(std::lround((1 - share) * pixels)));
                     return fewest <= allowed;
                   });
    return fewest;
  }

  // The headless runner's picture for `keys`, in a copy of `runFolder` (the
  // one the launcher made); the run ends at a key wait (the title, a
  // question, the menu).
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
        << "the headless run ends at a key wait: " << keys;
    RgbImage picture;
    EXPECT_TRUE(ReadPng((folder / "final.png").string(), picture)) << keys;
    return picture;
  }

  // The title screen, before any key.
  RgbImage HeadlessTitle(const fs::path& runFolder) { return HeadlessPicture(runFolder, ""); }

  // The sky for the title key, mode 1, the default place facing east and
  // kAnswers.
  RgbImage HeadlessSky(const fs::path& runFolder) {
    std::string keys = "x113";
    for (const char* answer : kAnswers) keys += std::string(answer) + "{Enter}";
    return HeadlessPicture(runFolder, keys);
  }

  fs::path root_, home_;
  XvfbServer server_;
  ChildProcess launcher_;
  std::string window_;
};

TEST_F(InstalledWindow, StartedAtTheTitleItShowsTheSkyTypedAndEndsWithNine) {
  const std::string exec = DesktopExec("Desktop Action title");
  ASSERT_EQ(exec, "vesper-dome");
  std::string reason;
  ASSERT_TRUE(StartXvfb(server_, 1280, 1024, 15000, reason)) << reason;
  // Settings from before: the planetarium starts at once. No pictures
  // folder yet.
  fs::remove_all(home_ / "Pictures");
  const fs::path runFolder = RunFolder();
  SetupInAPipe(runFolder, kDefaultAnswers);
  StartFromTheMenu(exec);
  const std::string out = (root_ / "launcher.out").string();
  window_ = FindWindow("^Vesper Dome(?! setup)");
  ASSERT_FALSE(window_.empty()) << ReadTextFile(out);

  ASSERT_TRUE(fs::exists(runFolder / "vdome86.clr")) << ReadTextFile(out);
  EXPECT_GT(WaitForPicture(HeadlessTitle(runFolder), kWindowEventMs), 0.99) << "the title screen";
  const RgbImage sky = HeadlessSky(runFolder);

  // The title key, mode 1, the default place facing east, date and time.
  XDoTool({"type", "--delay", "50", "x113"});
  for (const char* answer : kAnswers) {
    XDoTool({"type", "--delay", "50", answer});
    XDoTool({"key", "Return"});
  }
  EXPECT_GT(WaitForLitPicture(sky, kWindowEventMs), 0.99)
      << "the window shows the headless runner's sky";

  XDoTool({"key", "Print"});
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowEventMs);
  fs::path shot;
  while (shot.empty() && std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : fs::directory_iterator(runFolder)) {
      if (entry.path().filename().string().rfind("vdome-", 0) == 0) shot = entry.path();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(shot.empty()) << "PrintScreen saved no picture in the run folder";

  XDoTool({"type", "9"});
  EXPECT_EQ(WaitChild(launcher_, kWindowEventMs), 0) << ReadTextFile(out);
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

// The first start from the menu, and the entry's setup action at any
// time: the setup's window, answered with real keys, writes the record the
// setup writes on a terminal for the same answers; then the planetarium
// shows the sky of now at the place just set up (the entry itself) or its
// title (its actions).
TEST_F(InstalledWindow, WithoutATerminalTheSetupAsksInAWindowThenThePlanetariumStarts) {
  std::string reason;
  ASSERT_TRUE(StartXvfb(server_, 1280, 1024, 15000, reason)) << reason;
  const std::string pipeOutput = SetupInAPipe(root_ / "piped", kSetupAnswers);
  const std::string record = ReadTextFile((root_ / "piped/vdome86.clr").string());
  ASSERT_EQ(record.size(), 45u) << pipeOutput;
  // The terminal's lines with the answers echoed after their questions:
  // the screen as the zone is answered; and the summary after it.
  std::vector<std::string> asking = Lines(pipeOutput);
  ASSERT_GT(asking.size(), 13u) << pipeOutput;
  asking.resize(13);
  asking[0] += "1", asking[2] += "Oslo", asking[4] += "59.91", asking[12] += "-1";
  const size_t summaryAt = pipeOutput.find("DEFAULT SELECTIONS:");
  ASSERT_NE(summaryAt, std::string::npos) << pipeOutput;
  std::vector<std::string> summary = {""};
  for (const std::string& line : Lines(pipeOutput.substr(summaryAt))) summary.push_back(line);

  // This computer's zone, Berlin's as a menu start in Berlin has it: its
  // city's latitude on the status line while the place is asked, its
  // answer while the zone is, and that answer in the window's title too.
  const std::vector<std::string> berlin = {"TZ=Europe/Berlin"};
  const std::string placeLine = "this computer's zone is Europe/Berlin, whose city lies at 52.5";
  const std::string zoneLine =
      "this computer: answer -1 (east of Greenwich is negative; standard time)";
  const std::string title = "Vesper Dome setup \u2014 " + zoneLine;

  for (const std::string group :
       {"Desktop Entry", "Desktop Action title", "Desktop Action setup"}) {
    SCOPED_TRACE(group);
    fs::remove_all(home_ / ".local");
    StartFromTheMenu(DesktopExec(group), berlin);
    const std::string setup = FindWindow("^Vesper Dome setup");
    ASSERT_FALSE(setup.empty()) << LauncherOutput();
    // The title whole, in UTF-8 where window managers look for it, and in
    // Latin-1 (the dash as "-") where older ones do.
    EXPECT_EQ(XWindowProperty(server_, setup, "_NET_WM_NAME", "UTF8_STRING"), title);
    EXPECT_EQ(XWindowProperty(server_, setup, "WM_NAME", "STRING"),
              "Vesper Dome setup - " + zoneLine);
    for (size_t answer = 0; answer < kSetupKeys.size(); ++answer) {
      for (const std::string& key : kSetupKeys[answer]) XDoTool({"key", "--delay", "30", key});
      if (answer == 2) {
        // The place's two questions, answered, and the place's line.
        const std::vector<std::string> place(asking.begin(), asking.begin() + 5);
        EXPECT_LE(WaitForTextScreen(setup, place, kCursorPixels, placeLine), kCursorPixels)
            << "the latitude asked, the zone's city under the screen";
      }
      if (answer == 3) {
        EXPECT_LE(WaitForTextScreen(setup, asking, kCursorPixels, zoneLine), kCursorPixels)
            << "the answers echoed where they were typed, the zone's answer under the screen";
      }
      XDoTool({"key", "Return"});
    }
    EXPECT_EQ(WaitForTextScreen(setup, summary, 0), 0) << "the summary as the terminal shows it";
    EXPECT_EQ(ReadTextFile((RunFolder() / "vdome86.clr").string()), record);
    EXPECT_EQ(std::string(LauncherOutput()).find("created"), std::string::npos)
        << "no defaults were made";

    // A key closes the setup's window; the planetarium shows its title,
    // or from the entry itself the sky of the minute it started in (Oslo's
    // zone, -1, facing east), whichever of the two minutes that was.
    const std::time_t before = std::time(nullptr);
    XDoTool({"key", "space"});
    window_ = FindWindow("^Vesper Dome(?! setup)");
    ASSERT_FALSE(window_.empty()) << LauncherOutput();
    if (group == "Desktop Entry") {
      const std::time_t after = std::time(nullptr);
      const int16_t oslo = -1;
      std::vector<RgbImage> skies = {
          HeadlessPicture(RunFolder(), SkyForNowKeys(oslo, before, '3'))};
      if (SkyForNowKeys(oslo, after, '3') != SkyForNowKeys(oslo, before, '3')) {
        skies.push_back(HeadlessPicture(RunFolder(), SkyForNowKeys(oslo, after, '3')));
      }
      double best = 0;
      WaitForCapture(server_, window_, (root_ / "now.ppm").string(), kWindowEventMs,
                     [&](const RgbImage& capture) {
                       for (const RgbImage& sky : skies) {
                         const RgbImage shown = SamplePicture(capture, sky.width, sky.height);
                         best = std::max(best, LitMatchingShare(shown, sky, kTolerance));
                       }
                       return best > 0.99;
                     });
      EXPECT_GT(best, 0.99) << "the sky of now at the place set up";
    } else {
      EXPECT_GT(WaitForPicture(HeadlessTitle(RunFolder()), kWindowEventMs), 0.99)
          << "the title screen";
    }
    ASSERT_TRUE(CloseXWindow(server_.display, window_));
    EXPECT_EQ(WaitChild(launcher_, kWindowEventMs), 0) << LauncherOutput();
  }
}

// Closing the setup's window (its close button) writes nothing: settings
// from before stay, none stay none, and no planetarium starts. Without
// settings the next start asks again.
TEST_F(InstalledWindow, ClosingTheSetupWindowWritesNothingAndStartsNoPlanetarium) {
  std::string reason;
  ASSERT_TRUE(StartXvfb(server_, 1280, 1024, 15000, reason)) << reason;
  struct Case {
    const char* group;
    bool settingsBefore;
  };
  const Case cases[] = {
      {"Desktop Entry", false}, {"Desktop Action setup", false}, {"Desktop Action setup", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + (c.settingsBefore ? " with settings" : ""));
    fs::remove_all(home_ / ".local");
    const fs::path config = RunFolder() / "vdome86.clr";
    if (c.settingsBefore) SetupInAPipe(RunFolder(), kDefaultAnswers);
    const std::string before = ReadTextFile(config.string());
    StartFromTheMenu(DesktopExec(c.group));
    std::string setup = FindWindow("^Vesper Dome setup");
    ASSERT_FALSE(setup.empty()) << LauncherOutput();
    // Halfway through: the card and a name typed, no Enter after it.
    XDoTool({"type", "--delay", "30", "2"});
    XDoTool({"key", "Return"});
    XDoTool({"type", "--delay", "30", "Half"});
    ASSERT_TRUE(CloseXWindow(server_.display, setup));
    EXPECT_NE(WaitChild(launcher_, kWindowEventMs), 0) << LauncherOutput();
    // One line for the stop, the launcher's, with the setup's reason in it
    // (no empty line, no line of the setup's own beside it).
    EXPECT_EQ(LauncherOutput(),
              "vesper-dome: the setup was not completed (Runtime error 100: the window: closed "
              "before the setup was complete; vdome86.clr is unchanged); the planetarium is not "
              "started\n");
    EXPECT_EQ(fs::exists(config), c.settingsBefore);
    EXPECT_EQ(ReadTextFile(config.string()), before);

    if (!c.settingsBefore) {
      StartFromTheMenu(DesktopExec());
      setup = FindWindow("^Vesper Dome setup");
      ASSERT_FALSE(setup.empty()) << "the next start asks again: " << LauncherOutput();
      ASSERT_TRUE(CloseXWindow(server_.display, setup));
      EXPECT_NE(WaitChild(launcher_, kWindowEventMs), 0) << LauncherOutput();
      EXPECT_FALSE(fs::exists(config));
    }
  }
}

// `vesper-dome --now`, and the desktop entry's start, which is that, with
// the system clock set for the launcher and everything it starts
// (faketime, with its library for programs that run threads): the first sky is the headless
// runner's for the answers of that moment in the default place's standard time, written out here by
// hand. The clock runs on from the set moment, a few seconds past a whole minute, and the sky of
// the minute after it is told apart. The first start is on a terminal, where the launcher writes
// its defaults; the other places are set up beforehand and started from the menu.
TEST_F(InstalledWindow, NowShowsTheSkyOfTheMomentTheClockSays) {
  struct Case {
    const char* what;
    const char* utc;              // the clock's start, in UTC
    const char* setupAnswers;     // nullptr: the first start (the defaults, Greenwich in zone 0)
    const char* options;          // nullptr: the desktop entry's own start
    const char* keys;             // what the options answer, by hand
    const char* minuteLaterKeys;  // the same a minute later
  };
  // Tokyo at 35.68 N and New York at 40.71 N, in their standard zones
  // (hours west of Greenwich), no crickets.
  const char* const tokyo = "1\nTokyo\n35.68\n-9\nn\n";
  const char* const newYork = "1\nNew York\n40.71\n5\nn\n";
  const Case cases[] = {
      {"an evening at Greenwich, on the first start", "1989-12-01 20:00:03", nullptr, "--now",
       "x1131989{Enter}12{Enter}1{Enter}20.00{Enter}",
       "x1131989{Enter}12{Enter}1{Enter}20.01{Enter}"},
      // 15:10 UTC on 30 June is 0:10 on 1 July nine hours east.
      {"past midnight east of Greenwich", "2026-06-30 15:10:03", tokyo, "--now --facing south",
       "x1122026{Enter}7{Enter}1{Enter}0.10{Enter}", "x1122026{Enter}7{Enter}1{Enter}0.11{Enter}"},
      // 3:45 UTC on New Year's Day is still 31 December five hours west.
      {"31 December", "2027-01-01 03:45:03", newYork, "--now --facing west",
       "x1142026{Enter}12{Enter}31{Enter}22.45{Enter}",
       "x1142026{Enter}12{Enter}31{Enter}22.46{Enter}"},
      // --keys after --now: the time and solar data of that evening.
      {"the keys of --keys after those of --now", "2027-01-01 03:45:03", newYork,
       "--now --facing west --keys 3", "x1142026{Enter}12{Enter}31{Enter}22.45{Enter}3",
       "x1142026{Enter}12{Enter}31{Enter}22.46{Enter}3"},
      // The menu's start: the sky of that moment, facing east.
      {"the desktop entry's start", "2026-06-30 15:10:03", tokyo, nullptr,
       "x1132026{Enter}7{Enter}1{Enter}0.10{Enter}", "x1132026{Enter}7{Enter}1{Enter}0.11{Enter}"},
  };
  std::string reason;
  ASSERT_TRUE(StartXvfb(server_, 1280, 1024, 15000, reason)) << reason;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home_ / ".local");
    if (c.setupAnswers != nullptr) SetupInAPipe(RunFolder(), c.setupAnswers);
    // The zone of the host says nothing to vdome: a zone far from the
    // configured ones.
    const std::vector<std::string> zone = {"TZ=America/Los_Angeles"};
    const std::string start =
        c.options != nullptr ? std::string("vesper-dome ") + c.options : DesktopExec();
    const std::string command = std::string("faketime -m '") + c.utc + " UTC' " + start;
    if (c.setupAnswers == nullptr) {
      ASSERT_NO_FATAL_FAILURE(StartOnATerminal(command, zone));
    } else {
      ASSERT_NO_FATAL_FAILURE(StartFromTheMenu(command, zone));
    }
    window_ = FindWindow("^Vesper Dome(?! setup)");
    ASSERT_FALSE(window_.empty()) << LauncherOutput();
    const RgbImage expected = HeadlessPicture(RunFolder(), c.keys);
    RgbImage shown;
    EXPECT_GT(WaitForLitPicture(expected, kWindowEventMs, &shown), 0.99)
        << "the window shows the headless runner's picture for " << c.keys;
    // The comparison tells a minute apart.
    EXPECT_LT(LitMatchingShare(shown, HeadlessPicture(RunFolder(), c.minuteLaterKeys), kTolerance),
              0.99)
        << c.minuteLaterKeys;
    if (start.find("--keys") != std::string::npos) XDoTool({"key", "Escape"});
    XDoTool({"type", "9"});
    EXPECT_EQ(WaitChild(launcher_, kWindowEventMs), 0) << LauncherOutput();
    EXPECT_EQ(LauncherOutput().find("created") != std::string::npos, c.setupAnswers == nullptr)
        << "the defaults are made on the first start alone: " << LauncherOutput();
  }
}

}  // namespace
