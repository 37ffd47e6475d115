// vdome's command line: a wrong one is refused with the usage before any
// file is read or window opened, a wrong key script (or a script file that
// cannot be read) before the configuration is read, and --now needs the
// configuration's zone and a year the year question takes.
#include <gtest/gtest.h>

#include <string>

#include "common/config_record.h"
#include "common/program_stop.h"
#include "support/run_folder.h"

namespace {

// Exit code and standard error of vdome in the current (run) folder,
// without a display: a run that got as far as the window fails for want
// of one instead of waiting for keys.
// `before` runs it (faketime and its clock, say).
int RunVdome(const std::string& arguments, std::string& errors, const std::string& before = "") {
  return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + before + BinPath("vdome") + " " +
                        arguments + " 2>&1 >/dev/null",
                    "", &errors);
}

TEST(VdomeOptionsTest, AWrongCommandLineIsRefusedWithTheUsage) {
  RunFolder folder(kNoDataFiles);  // no configuration either: nothing is read
  struct Case {
    const char* arguments;
    const char* reason;
  };
  const Case cases[] = {
      {"--bogus", "unknown option --bogus"},
      {"now", "unknown option now"},
      {"--keys", "--keys needs a value"},
      {"--now --facing", "--facing needs a value"},
      {"--now --facing up", "--facing takes north, south, east or west, not up"},
      {"--facing west", "--facing goes with --now"},
      // The first wrong word counts, and a missing value is one only at
      // the end; the facing's value is looked at once --now is there.
      {"now --keys", "unknown option now"},
      {"--facing up", "--facing goes with --now"},
      {"--now --facing west --facing up", "--facing takes north, south, east or west, not up"},
      // The recordings' values.
      {"--record-size 320x240", "--record-size takes 1280x960 or 640x480, not 320x240"},
      {"--record a.gif --record-size 640x480x", "--record-size takes 1280x960 or 640x480"},
      {"--steps 24", "--steps goes with --time-lapse"},
      {"--time-lapse a.gif --steps 0", "--steps takes a whole number from 1 to 100000, not 0"},
      {"--time-lapse a.gif --steps 2x", "--steps takes a whole number from 1 to 100000, not 2x"},
      {"--time-lapse a.gif --step-hours 2", "--step-hours goes with --now"},
      {"--now --time-lapse a.gif --step-hours -1",
       "--step-hours takes a positive number of hours, not -1"},
      {"--now --time-lapse a.gif --step-hours 0", "--step-hours takes a positive number of hours"},
      {"--no-window", "--no-window goes with --time-lapse"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(RunVdome(c.arguments, errors), 2) << c.arguments;
    EXPECT_NE(errors.find(std::string("vdome: ") + c.reason), std::string::npos)
        << c.arguments << ": " << errors;
    EXPECT_NE(errors.find("usage: vdome [--now [--facing north|south|east|west]] [--keys SCRIPT]"),
              std::string::npos)
        << c.arguments;
  }
}

TEST(VdomeOptionsTest, AWrongKeyScriptStopsBeforeTheConfigurationIsRead) {
  RunFolder folder(kNoDataFiles);
  for (const char* script : {"'111{Foo}'", "'{Enter'", "'{snap ../x}'"}) {
    std::string errors;
    EXPECT_EQ(RunVdome(std::string("--now --keys ") + script, errors), 65) << script;
    EXPECT_NE(errors.find("Key script"), std::string::npos) << script << ": " << errors;
  }
}

// An option given again counts as it was given last: here the last
// script, a wrong one, and the last facing, a right one.
TEST(VdomeOptionsTest, TheLastOfAnOptionGivenTwiceCounts) {
  RunFolder folder(kNoDataFiles);
  for (const char* arguments :
       {"--keys 1 --keys '{Foo}'", "--now --facing up --facing west --keys '{Foo}'"}) {
    std::string errors;
    EXPECT_EQ(RunVdome(arguments, errors), 65) << arguments;
    EXPECT_NE(errors.find("Key script"), std::string::npos) << arguments << ": " << errors;
  }
}

// --keys @FILE types the script in FILE: its error is the script's, and a
// file that cannot be read stops before the configuration is read too.
TEST(VdomeOptionsTest, AKeyScriptFromAFileIsReadBeforeTheConfiguration) {
  RunFolder folder(kNoDataFiles);
  folder.WriteFile("wrong.txt", "x11{Foo}");
  struct Case {
    const char* arguments;
    int exitCode;
    const char* said;
  };
  const Case cases[] = {
      {"--keys @wrong.txt", 65, "Key script: unknown {Foo}"},
      {"--now --keys @missing.txt", 2, "Runtime error 2: missing.txt: file not found"},
      {"--keys @.", 5, "Runtime error 5: .: not a regular file"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(RunVdome(c.arguments, errors), c.exitCode) << c.arguments << ": " << errors;
    EXPECT_NE(errors.find(c.said), std::string::npos) << c.arguments << ": " << errors;
    EXPECT_EQ(errors.find(kConfigFileName), std::string::npos) << c.arguments << ": " << errors;
  }
}

// --now at a moment whose year in the default zone lies past the year
// question's 16-bit range stops with the range check before a key is
// typed or the window opened; a minute within the range goes on (to the
// window, which fails here for want of a display). The clock is set by
// faketime.
TEST(VdomeOptionsTest, NowPastTheYearQuestionsRangeStopsBeforeAKeyIsTyped) {
  RunFolder folder;
  ConfigRecord record = ConfigFor('1');
  record.defaultTimeZone = -1;  // an hour east of Greenwich
  folder.WriteConfig(record);
  struct Case {
    const char* utc;
    int exitCode;
    const char* said;
  };
  const Case cases[] = {
      // 00:30 on 1 January 32768 in zone -1.
      {"32767-12-31 23:30:00", kExitRangeCheck,
       "Runtime error 201: --now: the year of this moment in the default place's standard time, "
       "32768, is beyond the year question's range (-32768 to 32767); no key was typed"},
      // 23:30 on 31 December 32767 in zone -1.
      {"32767-12-31 22:30:00", kExitBgiError, "BGI Error"},
  };
  for (const Case& c : cases) {
    std::string errors;
    // faketime's library comes before the sanitizers' runtime, which the
    // sanitizer build's check of the order of libraries would refuse.
    const std::string clock = std::string(
                                  "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                                  "verify_asan_link_order=0\" faketime '") +
                              c.utc + " UTC' ";
    EXPECT_EQ(RunVdome("--now", errors, clock), c.exitCode) << c.utc << ": " << errors;
    EXPECT_NE(errors.find(c.said), std::string::npos) << c.utc << ": " << errors;
  }
}

TEST(VdomeOptionsTest, NowWithoutAConfigurationStopsAsTheProgramDoes) {
  RunFolder folder(kNoDataFiles);
  std::string errors;
  EXPECT_EQ(RunVdome("--now", errors), 2);
  EXPECT_NE(errors.find("Runtime error 2"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("usage:"), std::string::npos) << errors;
}

}  // namespace
