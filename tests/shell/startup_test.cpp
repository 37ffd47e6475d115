#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "astro/body_tables.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "hosts/key_script.h"
#include "shell/configuration.h"
#include "shell/graphics_start.h"
#include "shell/main_program.h"
#include "shell/menu_layout.h"
#include "shell/title_sequence.h"
#include "state/observing_state.h"
#include "support/case_name.h"
#include "support/event_count.h"
#include "support/pixel_count.h"
#include "support/run_folder.h"

namespace {

struct AdapterCase {
  char graphicsChoice;
  int driver, mode, maxX, maxY, aspectX;
  double verticalScale;
  int frame, sun, daySky, constellation;
};

class StartGraphicsAdapters : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(StartGraphicsAdapters, SetsTheScreenAndColourVariables) {
  const AdapterCase& c = GetParam();
  DevicePtr device = CreateHeadlessDevice("", "/tmp");
  ObservingState state;
  state.graphicsChoice = c.graphicsChoice;
  StartGraphics(state, *device);
  EXPECT_EQ(state.graphDriver, c.driver);
  EXPECT_EQ(state.graphMode, c.mode);
  EXPECT_EQ(state.screenMaxX, c.maxX);
  EXPECT_EQ(state.screenMaxY, c.maxY);
  EXPECT_EQ(state.visibleMaxX, c.maxX);
  EXPECT_EQ(state.visibleMaxY, c.maxY);
  EXPECT_EQ(state.aspectX, c.aspectX);
  EXPECT_EQ(state.aspectY, 10000);
  EXPECT_EQ(state.verticalScale, Real48(c.verticalScale)) << "exactly the real quotient";
  EXPECT_EQ(state.frameColour, c.frame);
  EXPECT_EQ(state.sunColour, c.sun);
  EXPECT_EQ(state.moonColour, 15);
  EXPECT_EQ(state.daySkyColour, c.daySky);
  EXPECT_EQ(state.constellationColour, c.constellation);
  EXPECT_EQ(state.starColour, 15);
  EXPECT_EQ(state.projectionScale1, 200);
  EXPECT_EQ(GetColor(*device), c.driver == kDriverCga ? 1 : 15);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, StartGraphicsAdapters,
    ::testing::Values(AdapterCase{'1', kDriverEga, 1, 639, 349, 7292, 1.0, 14, 14, 9, 14},
                      AdapterCase{'2', kDriverCga, 4, 639, 199, 4167,
                                  (Real48(199) / Real48(350)).ToDouble(), 15, 15, 0, 15},
                      AdapterCase{'3', kDriverVga, 1, 639, 349, 7292,
                                  (Real48(349) / Real48(350)).ToDouble(), 15, 15, 0, 15},
                      // An unknown card starts as VGA.
                      AdapterCase{'x', kDriverVga, 1, 639, 349, 7292,
                                  (Real48(349) / Real48(350)).ToDouble(), 15, 15, 0, 15}),
    [](const auto& info) {
      const char card = info.param.graphicsChoice;
      return card >= '1' && card <= '3' ? AdapterName(card) : "UnknownCard";
    });

TEST(LayoutMenuAndDialog, FixesTheRectanglesWithTheStartUpLineHeight) {
  struct Case {
    char card;
    int lineHeight, menuWidth, menuLeft, menuTop, menuRight, menuBottom;
    int dialogLeft, dialogTop, dialogRight, dialogBottom;
  };
  // 69 characters of 8 pixels: width 552 + 2; height 8 + 2.
  // EGA: H = Trunc(349 × 0.85) = 296, W = Trunc(639 × 0.63) = 402.
  // CGA: H = Trunc(199 × 0.95) = 189.
  for (const Case& c : {Case{'1', 10, 554, 42, 309, 596, 339, 118, 26, 520, 322},
                        Case{'2', 10, 554, 42, 159, 596, 189, 118, 5, 520, 193}}) {
    DevicePtr device = CreateHeadlessDevice("", "/tmp");
    ObservingState state;
    state.graphicsChoice = c.card;
    StartGraphics(state, *device);
    LayoutMenuAndDialog(state, *device);
    EXPECT_EQ(state.menuText.size(), 69u);
    EXPECT_EQ(state.lineHeight, c.lineHeight) << c.card;
    EXPECT_EQ(state.menuTextWidth, c.menuWidth) << c.card;
    EXPECT_EQ(state.menuLeft, c.menuLeft) << c.card;
    EXPECT_EQ(state.menuTop, c.menuTop) << c.card;
    EXPECT_EQ(state.menuRight, c.menuRight) << c.card;
    EXPECT_EQ(state.menuBottom, c.menuBottom) << c.card;
    EXPECT_EQ(state.dialogLeft, c.dialogLeft) << c.card;
    EXPECT_EQ(state.dialogTop, c.dialogTop) << c.card;
    EXPECT_EQ(state.dialogRight, c.dialogRight) << c.card;
    EXPECT_EQ(state.dialogBottom, c.dialogBottom) << c.card;
    EXPECT_EQ(state.menuImage.size(),
              ImageSize(*device, c.menuLeft, c.menuTop, c.menuRight, c.menuBottom));
    EXPECT_EQ(state.dialogImage.size(),
              ImageSize(*device, c.dialogLeft, c.dialogTop, c.dialogRight, c.dialogBottom));
    EXPECT_EQ(TextWidth(*device, "W"), 8) << "left at the built-in font, size 1";
  }
}

TEST(FillBodyTables, NamesAndMagnitudes) {
  ObservingState state;
  FillBodyTables(state);
  const char* names[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                         "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  const double magnitudes[] = {-26, -11, 1, -4, 0.5, -2, 0.5, 6, 8, 12};
  for (int body = 1; body <= 10; ++body) {
    EXPECT_EQ(state.bodyName[body], names[body - 1]);
    EXPECT_EQ(state.bodyMagnitude[body], Real48(magnitudes[body - 1]));
  }
}

struct TitleCase {
  char card;
  int titleColour, subtitleColour, promptColour, loadingColour;
};

class TitleScreen : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleScreen, TextsAndColoursThenTheLoadingNotice) {
  const TitleCase& c = GetParam();
  RunFolder folder;
  folder.WriteConfig(ConfigFor(c.card));
  DevicePtr device = CreateHeadlessDevice("", folder.path());
  ObservingState state;
  state.graphicsChoice = c.card;
  StartGraphics(state, *device);
  const int maxY = state.screenMaxY;
  const int ty = Trunc(Real48(maxY) * 0.4_r);
  const int promptY = Trunc(Real48(maxY) * 0.9_r);

  // The title is drawn, then the key wait ends the script: the picture at
  // the wait is the title with its prompt.
  DrawTitleBackground(state, *device);
  EXPECT_THROW(ShowTitle(state, *device), ProgramStop);
  EXPECT_GT(CountPagePixels(*device, 0, 200, ty - 20, 440, ty + 20, c.titleColour), 200)
      << "\"Vesper Dome\" in the triplex font";
  EXPECT_GT(CountPagePixels(*device, 0, 200, ty + 24, 440, ty + 36, c.subtitleColour), 40);
  EXPECT_GT(CountPagePixels(*device, 0, 150, promptY - 6, 490, promptY + 6, c.promptColour), 80)
      << "[PRESS ANY KEY TO CONTINUE]";
  // The border; a random title star may land on it.
  const int border = CountPagePixels(*device, 0, 0, 0, 639, 0, c.card == '2' ? 1 : 9);
  EXPECT_EQ(border + (c.card == '2' ? 0 : CountPagePixels(*device, 0, 0, 0, 639, 0, kWhite)), 640);
  EXPECT_GT(border, 630);

  // Any key (here an extended one, discarded whole) brings the notice.
  DevicePtr device2 = CreateHeadlessDevice("{F1}", folder.path());
  ObservingState state2;
  state2.graphicsChoice = c.card;
  StartGraphics(state2, *device2);
  ShowTitle(state2, *device2);
  EXPECT_GT(CountPagePixels(*device2, 0, 150, promptY - 6, 490, promptY + 6, c.loadingColour), 80)
      << "[STAR DATA NOW LOADING]";
  EXPECT_FALSE(KeyPressed(*device2)) << "the F1 scan code was discarded with its key";
}

INSTANTIATE_TEST_SUITE_P(Adapters, TitleScreen,
                         ::testing::Values(TitleCase{'1', 12, 15, 12, 14},
                                           TitleCase{'2', 1, 1, 1, 1},
                                           TitleCase{'3', 15, 15, 15, 15}),
                         [](const auto& info) { return AdapterName(info.param.card); });

// Up to the first question of the start-up dialogs, where the script ends.
TEST(MainProgram, StartsLoadsAndChirps) {
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  DevicePtr device = CreateHeadlessDevice("x{snap loading}", folder.path());
  ObservingState state;
  EXPECT_EQ(RunVdomeProgram(state, *device), kExitScriptExhausted);
  EXPECT_GT(state.starCount, 1000);
  EXPECT_EQ(state.bodyName[10], "Pluto");
  EXPECT_TRUE(state.firstRun);
  EXPECT_EQ(state.viewElevation, 0_r);
  EXPECT_EQ(state.menuChoice, '0');
  EXPECT_EQ(state.lineHeight, 10) << "the start-up layout";
  // The chirp: a pitch, 500 ms, silence.
  const auto& events = DeviceEvents(*device);
  auto sound = std::find_if(events.begin(), events.end(), [](const std::string& e) {
    return e.find(" sound ") != std::string::npos;
  });
  ASSERT_NE(sound, events.end());
  const int hertz = std::stoi(sound->substr(sound->find(" sound ") + 7));
  EXPECT_GE(hertz, 0);
  EXPECT_LT(hertz, 2000);
  EXPECT_GT(CountEvents(*device, " delay 500"), 0);
  EXPECT_GT(CountEvents(*device, " nosound"), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/loading.png"));
}

// A caller that has read the configuration into the state (vdome --now)
// starts the program on it: the file, changed since to another card, is
// not read a second time. Read at the start, the changed file is the one.
TEST(MainProgram, RunsOnTheConfigurationItsCallerRead) {
  struct Case {
    ConfigurationSource source;
    int driver;
  };
  for (const Case& c : {Case{ConfigurationSource::kAlreadyInState, kDriverCga},
                        Case{ConfigurationSource::kReadAtStart, kDriverEga}}) {
    RunFolder folder;
    folder.WriteConfig(ConfigFor('2'));
    ObservingState state;
    ReadConfiguration(state);
    folder.WriteConfig(ConfigFor('1'));
    DevicePtr device = CreateHeadlessDevice("x", folder.path());
    EXPECT_EQ(RunVdomeProgram(state, *device, c.source), kExitScriptExhausted);
    EXPECT_EQ(state.graphDriver, c.driver) << static_cast<int>(c.source);
  }
}

TEST(MainProgram, MissingFilesStopWithError2) {
  struct Case {
    std::vector<std::string> files;
    const char* script;
    bool titleTextDrawn;
  };
  for (const Case& c : {Case{{"vdome.xyz"}, "", false}, Case{{"mface.dat"}, "x", true}}) {
    RunFolder folder(c.files);
    folder.WriteConfig(ConfigFor('1'));
    DevicePtr device = CreateHeadlessDevice(c.script, folder.path());
    ObservingState state;
    int code = 0;
    try {
      RunVdome(state, *device);
    } catch (const ProgramStop& stop) {
      code = stop.exitCode;
    }
    EXPECT_EQ(code, 2);
    const int promptY = Trunc(349_r * 0.9_r);
    const int loading = CountPagePixels(*device, 0, 150, promptY - 6, 490, promptY + 6, kYellow);
    const int titleRed = CountPagePixels(*device, 0, 200, 120, 440, 160, kLightRed);
    if (c.titleTextDrawn) {
      EXPECT_GT(loading, 80) << "vdome.xyz missing: the notice shows";
      EXPECT_GT(titleRed, 200);
    } else {
      EXPECT_EQ(titleRed, 0) << "mface.dat missing: stopped before the title text";
    }
  }
}

// The real programs: the exit codes as a user sees them, for the
// configuration and the data files read at the start. Each stop is one
// line that names the file and the reason.
TEST(VdomeHeadless, ExitCodesOfTheStartUpStops) {
  const struct {
    const char* what;
    void (*make)(const RunFolder& folder);
    int expected;
    const char* line;
  } cases[] = {
      {"missing", [](const RunFolder&) {}, 2,
       "Runtime error 2: vdome86.clr: file not found (vdomecfg writes one)"},
      {"short", [](const RunFolder& f) { f.WriteFile(kConfigFileName, std::string(20, 'x')); }, 100,
       "Runtime error 100: vdome86.clr: shorter than one configuration record (45 bytes; "
       "vdomecfg writes a whole one)"},
      {"empty", [](const RunFolder& f) { f.WriteFile(kConfigFileName, ""); }, 100,
       "Runtime error 100: vdome86.clr: shorter than one configuration record"},
      {"a folder", [](const RunFolder&) { std::filesystem::create_directory(kConfigFileName); }, 5,
       "Runtime error 5: vdome86.clr: not a regular file (a folder, a pipe or a device)"},
      {"a pipe", [](const RunFolder&) { mkfifo(kConfigFileName, 0644); }, 5,
       "Runtime error 5: vdome86.clr: not a regular file (a folder, a pipe or a device)"},
      {"a device",
       [](const RunFolder&) { std::filesystem::create_symlink("/dev/zero", kConfigFileName); }, 5,
       "Runtime error 5: vdome86.clr: not a regular file (a folder, a pipe or a device)"},
      // The star catalogue, read after the title's key.
      {"no catalogue",
       [](const RunFolder& f) {
         f.WriteConfig(ConfigFor('1'));
         std::filesystem::remove("vdome.xyz");
       },
       2, "Runtime error 2: vdome.xyz: file not found"},
      {"a catalogue ending in a partial record",
       [](const RunFolder& f) {
         f.WriteConfig(ConfigFor('1'));
         f.WriteFile("vdome.xyz", f.ReadFile("vdome.xyz").substr(0, 19));
       },
       100, "Runtime error 100: vdome.xyz: incomplete record 3 (records are 8 bytes)"},
      {"a catalogue larger than the sky slots",
       [](const RunFolder& f) {
         f.WriteConfig(ConfigFor('1'));
         f.WriteFile("vdome.xyz", std::string(1613 * 8, '\0'));
       },
       201,
       "Runtime error 201: vdome.xyz: more than 1612 records; the sky slots hold 1610 stars and "
       "the ten bodies"},
      // The Moon face of the title.
      {"no Moon face",
       [](const RunFolder& f) {
         f.WriteConfig(ConfigFor('1'));
         std::filesystem::remove("mface.dat");
       },
       2, "Runtime error 2: mface.dat: file not found"},
      {"a folder as the Moon face",
       [](const RunFolder& f) {
         f.WriteConfig(ConfigFor('1'));
         std::filesystem::remove("mface.dat");
         std::filesystem::create_directory("mface.dat");
       },
       5, "Runtime error 5: mface.dat: not a regular file (a folder, a pipe or a device)"},
      // 2 GB, sparse: refused without being read, not read for seconds.
      {"a Moon face larger than its bound",
       [](const RunFolder& f) {
         f.WriteConfig(ConfigFor('1'));
         std::filesystem::resize_file("mface.dat", uintmax_t{2} << 30);
       },
       201, "Runtime error 201: mface.dat: more than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    RunFolder folder;
    c.make(folder);
    EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path(), "x9", nullptr),
              c.expected)
        << c.what;
    EXPECT_NE(folder.ReadFile("events.log").find("text " + std::string(c.line)), std::string::npos)
        << c.what << "\n"
        << folder.ReadFile("events.log");
  }
}

// The configuration's values are not checked, but a default place that
// carries the computation beyond the reals' range says where it came from.
TEST(VdomeHeadless, ADefaultPlaceThatOverflowsNamesTheConfiguration) {
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  std::string bytes = folder.ReadFile(kConfigFileName);
  bytes.replace(6, 6, "\xff\xff\xff\xff\xff\x7f");  // the largest latitude of the format
  folder.WriteFile(kConfigFileName, bytes);
  const std::string keys =
      "x111"
      "1989{Enter}2{Enter}28{Enter}20.45{Enter}9";
  EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path(), keys, nullptr), 205);
  const std::string log = folder.ReadFile("events.log");
  EXPECT_NE(log.find("text Runtime error 205: Floating point overflow: the default latitude ("),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(") or time zone (8) of vdome86.clr is out of range; vdomecfg writes a new "
                     "vdome86.clr"),
            std::string::npos);
  // A typed latitude with the same configuration runs: the values are kept.
  const std::string typed =
      "x12"
      "45{Enter}"
      "1"
      "1989{Enter}2{Enter}28{Enter}20.45{Enter}8{Enter}9";
  EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path(), typed, nullptr), 0);
}

TEST(VdomeHeadless, AReadOnlyConfigurationStopsWith5ForAnOrdinaryUser) {
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  chmod(kConfigFileName, 0444);
  std::string command = BinPath("vdome-headless") + " - " + folder.path();
  if (geteuid() == 0) {
    // Root may write any file: run as the unprivileged user "nobody".
    if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
    chmod(folder.path().c_str(), 0777);
    // A copy of the program in the run folder: the build folder may lie
    // where that user cannot go.
    const std::string copy = folder.path() + "/vdome-headless";
    std::filesystem::copy_file(BinPath("vdome-headless"), copy);
    chmod(copy.c_str(), 0755);
    command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + copy + " - " + folder.path();
  }
  EXPECT_EQ(RunCommand(command, "x9", nullptr), 5);
  EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path(), "", nullptr),
            geteuid() == 0 ? 86 : 5)
      << "root reaches the title's key wait";
}

// The runner never reports success for output it did not write, and its
// own failures have codes of their own, apart from the program's.
TEST(VdomeHeadless, TheRunnersOwnFailuresHaveTheirOwnCodes) {
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  const std::string runner = BinPath("vdome-headless");
  EXPECT_EQ(RunCommand(runner + " - " + folder.path() + "/missing 2>/dev/null", "x9", nullptr),
            kExitOutputNotWritten)
      << "a missing output folder";
  folder.WriteFile("plain", "");
  EXPECT_EQ(RunCommand(runner + " - " + folder.path() + "/plain 2>/dev/null", "x9", nullptr),
            kExitOutputNotWritten)
      << "a plain file as the output folder";
  EXPECT_FALSE(folder.Exists("missing"));
  EXPECT_EQ(RunCommand(runner + " - 2>/dev/null", "", nullptr), kExitUsage);
  EXPECT_EQ(RunCommand(runner + " no-such-script " + folder.path() + " 2>/dev/null", "", nullptr),
            kExitUsage);
  EXPECT_EQ(RunCommand(runner + " - " + folder.path() + " 2>/dev/null", "x{snap title", nullptr),
            kExitBadKeyScript)
      << "an unterminated directive is refused, not typed";
  std::string output;
  EXPECT_EQ(RunCommand(runner + " - " + folder.path() + " 2>&1", "x{snap sub/title}", &output),
            kExitBadKeyScript);
  // A snapshot whose file cannot be made (here: a folder of that name).
  std::filesystem::create_directory("title.png");
  EXPECT_EQ(RunCommand(runner + " - " + folder.path() + " 2>&1", "{snap title}x9", &output),
            kExitOutputNotWritten);
  EXPECT_NE(output.find("cannot write the snapshot " + folder.path() + "/title.png"),
            std::string::npos)
      << output;
}

// The periodic mode draws until a key arrives, a picture for every half
// second of virtual time: an idle of 24 hours at most is replayed and the
// run goes on; a longer one is refused with the code of a wrong script
// before anything runs (no events log, no picture), not replayed for hours.
TEST(VdomeHeadless, AnIdleLongerThanADayIsRefusedBeforeTheRun) {
  const std::string periodic = "x22{Enter}111989{Enter}2{Enter}28{Enter}20.45{Enter}";
  const struct {
    const char* idle;
    int code;
  } cases[] = {
      {"{idle 5000}", kExitNormal},
      {"{idle 1000000000}", kExitBadKeyScript},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.idle);
    RunFolder folder;
    folder.WriteConfig(ConfigFor('1'));
    std::string output;
    EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path() + " 2>&1",
                         periodic + c.idle + "{Esc}9", &output),
              c.code);
    const bool ran = c.code == kExitNormal;
    EXPECT_EQ(folder.Exists("events.log"), ran);
    EXPECT_EQ(folder.Exists("final.png"), ran);
    if (ran) {
      // Pictures were drawn through the idle, each ending with its tone
      // of half a second.
      const std::string log = folder.ReadFile("events.log");
      int tones = 0;
      for (size_t at = log.find("idle 5000");
           (at = log.find(" sound ", at + 1)) != std::string::npos;)
        ++tones;
      EXPECT_GE(tones, 10);
    } else {
      EXPECT_NE(output.find("Key script: {idle 1000000000} is longer than 24 hours"),
                std::string::npos)
          << output;
    }
  }
}

TEST(VdomeHeadless, AReadOnlyOutputFolderFailsTheRunForAnOrdinaryUser) {
  if (geteuid() == 0 && std::system("command -v setpriv >/dev/null") != 0)
    GTEST_SKIP() << "no setpriv";
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  chmod(folder.path().c_str(), 0777);
  std::filesystem::create_directory("out");
  chmod("out", 0555);
  std::string command = BinPath("vdome-headless");
  if (geteuid() == 0) {
    const std::string copy = folder.path() + "/vdome-headless";
    std::filesystem::copy_file(BinPath("vdome-headless"), copy);
    chmod(copy.c_str(), 0755);
    chmod(kConfigFileName, 0666);
    command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + copy;
  }
  EXPECT_EQ(RunCommand(command + " - " + folder.path() + "/out 2>/dev/null", "x9", nullptr),
            kExitOutputNotWritten);
  chmod("out", 0755);
}

TEST(VdomeHeadless, NineEndsTheProgramAndAnExhaustedScriptIsReported) {
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  // The title key, mode 1, the default place facing north, a date and time.
  const std::string answered =
      "x111"
      "1989{Enter}2{Enter}28{Enter}20.45{Enter}";
  EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path(), answered + "9", nullptr),
            0);
  EXPECT_TRUE(folder.Exists("final.png"));
  EXPECT_TRUE(folder.Exists("events.log"));
  EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path(), "x", nullptr), 86);
  EXPECT_TRUE(folder.Exists("final.png"));
  std::string help;
  EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " --help", "", &help), 0);
  EXPECT_NE(help.find("{snap NAME}"), std::string::npos);
}

}  // namespace
