// vdomecfg driven through a pipe, as a script or an installer would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "support/run_folder.h"

namespace {

int RunSetup(const std::string& answers, std::string* output) {
  return RunCommand(BinPath("vdomecfg"), answers, output);
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SetupProgram, WritesTheRecordByteForByte) {
  RunFolder folder(kNoDataFiles);
  std::string output;
  ASSERT_EQ(RunSetup("2\nHome\n34.05\n8\ny\n", &output), 0) << output;
  const std::string bytes = folder.ReadFile(kConfigFileName);
  ASSERT_EQ(bytes.size(), 45u);
  const auto latitude = EncodeReal48(34.05_r);
  // The name's unused room is zero, so equal answers give equal files.
  const std::string expected = std::string("\x00\x00\x0f\x00", 4) + "y2" +
                               std::string(latitude.begin(), latitude.end()) + '\x04' + "Home" +
                               std::string(26, '\0') + std::string("\x08\x00", 2);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(output.find('\x1b'), std::string::npos) << "no terminal sequences into a pipe";
  EXPECT_NE(output.find("DEFAULT OBSERVING LOCATION: Home\n"), std::string::npos);
  EXPECT_NE(output.find("LATITUDE OF DEFAULT OBSERVING LOCATION: 34.05 DEGREES\n"),
            std::string::npos);
  EXPECT_NE(output.find("TIME ZONE OF DEFAULT OBSERVING LOCATION: 8\n"), std::string::npos);
  EXPECT_NE(output.find("GRAPHICS CARD (1=EGA, 2=CGA): 2\n"), std::string::npos);
  EXPECT_NE(output.find("ARE CRICKET SOUNDS ON? y\n"), std::string::npos);
  EXPECT_NE(output.find("GRAPHICS DISPLAY [1=EGA 2=CGA 3=VGA] 2\n"), std::string::npos);
  EXPECT_NE(output.find("\nINITIALIZATION COMPLETE\n"), std::string::npos);
}

TEST(SetupProgram, CardAnswers) {
  struct Case {
    const char* answers;
    char choice;
    int card1, card2;
  };
  for (const Case& c : {Case{"1\n", '1', 2, 0}, Case{"3\n", '3', 2, 0},
                        Case{"E\n\n2\n", '2', 0, 15}, Case{"9\n1\n", '1', 2, 0}}) {
    RunFolder folder(kNoDataFiles);
    std::string output;
    ASSERT_EQ(RunSetup(std::string(c.answers) + "Home\n34\n8\nn\n", &output), 0) << c.answers;
    const ConfigRecord record = DecodeConfigRecord(
        reinterpret_cast<const uint8_t*>(folder.ReadFile(kConfigFileName).data()));
    EXPECT_EQ(record.graphicsChoice, c.choice) << c.answers;
    EXPECT_EQ(record.cardSetting1, c.card1) << c.answers;
    EXPECT_EQ(record.cardSetting2, c.card2) << c.answers;
    EXPECT_EQ(Occurrences(output, " SELECT ONE : 1. EGA  2.CGA "), 1) << "asked once, read again";
    EXPECT_EQ(Occurrences(output, "Incorrect Parameters"), 0);
  }
}

TEST(SetupProgram, NameLatitudeZoneAndCricketRules) {
  RunFolder folder(kNoDataFiles);
  std::string output;
  const std::string answers =
      "1\n" + std::string(40, 'N') + "\n" +
      "95\nnorth\n\n  -9.5 rest of line\n" +  // silent re-ask, error line, blank skipped
      "13\nzone\n-12\n" +                     // table again twice, one error line
      "maybe\nyes\n";
  ASSERT_EQ(RunSetup(answers, &output), 0) << output;
  const ConfigRecord record =
      DecodeConfigRecord(reinterpret_cast<const uint8_t*>(folder.ReadFile(kConfigFileName).data()));
  EXPECT_EQ(record.defaultLocationName, std::string(30, 'N'));
  EXPECT_EQ(record.defaultLatitude, -9.5_r);
  EXPECT_EQ(record.defaultTimeZone, -12);
  EXPECT_EQ(record.cricketSounds, 'y');
  EXPECT_EQ(Occurrences(output, "LATITUDE OF DEFAULT OBSERVING LOCATION (DEGREES): "), 3);
  EXPECT_EQ(Occurrences(output, "TIME ZONE OF DEFAULT OBSERVING SITE\n"), 3);
  EXPECT_EQ(Occurrences(output, "               Pacfic Standard=   8\n"), 3);
  EXPECT_EQ(Occurrences(output, "Incorrect Parameters.  Try Again\n"), 2);
  EXPECT_EQ(Occurrences(output, " CRICKETSOUNDS WANTED (Y/N): "), 2);
  EXPECT_NE(output.find("LATITUDE OF DEFAULT OBSERVING LOCATION: -9.50 DEGREES\n"),
            std::string::npos);
  EXPECT_NE(output.find("TIME ZONE OF DEFAULT OBSERVING LOCATION: -12\n"), std::string::npos);
}

// A NUL byte inside a number is a stray character like any other.
TEST(SetupProgram, ANumberWithANulByteIsNoNumber) {
  RunFolder folder(kNoDataFiles);
  std::string output;
  const std::string answers = std::string("1\nHome\n12\0junk\n34\n8\0\n8\nn\n", 25);
  ASSERT_EQ(RunSetup(answers, &output), 0) << output;
  const ConfigRecord record =
      DecodeConfigRecord(reinterpret_cast<const uint8_t*>(folder.ReadFile(kConfigFileName).data()));
  EXPECT_EQ(record.defaultLatitude, 34_r);
  EXPECT_EQ(record.defaultTimeZone, 8);
  EXPECT_EQ(Occurrences(output, "Incorrect Parameters.  Try Again\n"), 2);
}

TEST(SetupProgram, AnEmptyNameAndZoneTwelveAreAccepted) {
  RunFolder folder(kNoDataFiles);
  ASSERT_EQ(RunSetup("1\n\n0\n12\nN\n", nullptr), 0);
  const ConfigRecord record =
      DecodeConfigRecord(reinterpret_cast<const uint8_t*>(folder.ReadFile(kConfigFileName).data()));
  EXPECT_EQ(record.defaultLocationName, "");
  EXPECT_EQ(record.defaultTimeZone, 12);
  EXPECT_EQ(record.cricketSounds, 'N');
}

const char kAnswers[] = "1\nElsewhere\n10\n5\nn\n";

ConfigRecord StoredRecord(const RunFolder& folder, const std::string& name) {
  const std::string bytes = folder.ReadFile(name);
  EXPECT_EQ(bytes.size(), 45u) << name;
  if (bytes.size() < 45) return ConfigRecord{};
  return DecodeConfigRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
}

std::vector<std::string> FolderEntries(const RunFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Starts vdomecfg with its standard input on a pipe the caller writes to,
// and its standard output as `output` (a descriptor, or -1 for /dev/null).
pid_t StartSetup(int input[2], int output) {
  if (pipe(input) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(input[0], 0);
    close(input[0]);
    close(input[1]);
    const int out = output >= 0 ? output : open("/dev/null", O_WRONLY);
    dup2(out, 1);
    execl(BinPath("vdomecfg").c_str(), "vdomecfg", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  return child;
}

// Reads `fd` until what it gave ends with `text`; false when the writer
// closed it before that or wrote nothing for a minute (a question comes
// within milliseconds on an idle machine).
bool ReadUntil(int fd, const std::string& text) {
  constexpr int kQuietLimitMs = 60000;
  std::string seen;
  char c = 0;
  struct pollfd ready = {fd, POLLIN, 0};
  while (poll(&ready, 1, kQuietLimitMs) == 1 && read(fd, &c, 1) == 1) {
    seen += c;
    if (seen.size() >= text.size() &&
        seen.compare(seen.size() - text.size(), text.size(), text) == 0)
      return true;
  }
  return false;
}

TEST(SetupProgram, AnInterruptedRunLeavesThePreviousConfigurationIntact) {
  RunFolder folder(kNoDataFiles);
  folder.WriteConfig(ConfigFor('2'));
  const std::string before = folder.ReadFile(kConfigFileName);
  // The input ends after the latitude: the run stops without a record.
  EXPECT_EQ(RunSetup("1\nElsewhere\n10\n", nullptr), 100);
  EXPECT_EQ(folder.ReadFile(kConfigFileName), before);
  // Stopped by a signal while it waits for an answer: whatever the signal,
  // even one that cannot be caught, nothing is replaced and nothing is left.
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGKILL, SIGUSR1, SIGALRM}) {
    int input[2], output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = StartSetup(input, output[1]);
    close(output[1]);
    ASSERT_GT(child, 0);
    const char answers[] = "1\nElsewhere\n";
    ASSERT_EQ(write(input[1], answers, sizeof answers - 1),
              static_cast<ssize_t>(sizeof answers - 1));
    // The program waits for the latitude once it has asked for it.
    EXPECT_TRUE(ReadUntil(output[0], "LATITUDE OF DEFAULT OBSERVING LOCATION (DEGREES): "))
        << strsignal(signal);
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    close(input[1]);
    close(output[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    EXPECT_EQ(folder.ReadFile(kConfigFileName), before) << strsignal(signal);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{kConfigFileName})
        << strsignal(signal) << ": no temporary file left behind";
  }
}

// Every console write is checked: output that cannot be written stops the
// run with 101 before the record is replaced.
TEST(SetupProgram, AConsoleThatCannotBeWrittenStopsWith101) {
  for (const char* redirection : {" > /dev/full", " >&-"}) {
    RunFolder folder(kNoDataFiles);
    folder.WriteConfig(ConfigFor('2'));
    const std::string before = folder.ReadFile(kConfigFileName);
    EXPECT_EQ(RunCommand(BinPath("vdomecfg") + redirection, kAnswers, nullptr), 101) << redirection;
    EXPECT_EQ(folder.ReadFile(kConfigFileName), before) << redirection;
  }
  // A pipe whose reader has gone: no SIGPIPE, but the write error.
  RunFolder folder(kNoDataFiles);
  folder.WriteConfig(ConfigFor('2'));
  const std::string before = folder.ReadFile(kConfigFileName);
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  close(output[0]);
  int input[2];
  const pid_t child = StartSetup(input, output[1]);
  close(output[1]);
  ASSERT_EQ(write(input[1], kAnswers, sizeof kAnswers - 1),
            static_cast<ssize_t>(sizeof kAnswers - 1));
  close(input[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 101);
  EXPECT_EQ(folder.ReadFile(kConfigFileName), before);
}

// Each stop writes one line on standard error that names what failed and
// why, and ends with its code.
TEST(SetupProgram, TheStopsGiveTheirCodeAndLine) {
  const struct {
    const char* what;
    void (*make)();
    const char* answers;
    const char* redirection;  // standard error into the pipe first, then standard output
    int expected;
    const char* line;
  } cases[] = {
      {"a folder of that name", [] { std::filesystem::create_directory(kConfigFileName); },
       kAnswers, " 2>&1", 5, "Runtime error 5: vdome86.clr: is a folder, not a file"},
      {"a pipe of that name", [] { mkfifo(kConfigFileName, 0644); }, kAnswers, " 2>&1", 5,
       "Runtime error 5: vdome86.clr: not a regular file"},
      {"a link into a missing folder",
       [] { std::filesystem::create_symlink("nowhere/real.clr", kConfigFileName); }, kAnswers,
       " 2>&1", 2,
       "Runtime error 2: vdome86.clr (nowhere/real.clr): cannot be created in its folder (file "
       "not found)"},
      {"the answers ran out", [] {}, "1\nElsewhere\n10\n", " 2>&1", 100,
       "Runtime error 100: standard input: ended before the setup was complete; vdome86.clr is "
       "unchanged"},
      {"a full disk as standard output", [] {}, kAnswers, " 2>&1 >/dev/full", 101,
       "Runtime error 101: standard output: write error (No space left on device)"},
  };
  for (const auto& c : cases) {
    RunFolder folder(kNoDataFiles);
    c.make();
    std::string output;
    EXPECT_EQ(RunCommand(BinPath("vdomecfg") + c.redirection, c.answers, &output), c.expected)
        << c.what;
    EXPECT_NE(output.find(std::string("\n") + c.line + "\n"), std::string::npos) << c.what << "\n"
                                                                                 << output;
  }
}

// The record goes to the file that vdome86.clr names, which keeps its
// permissions, its owner and its other names.
TEST(SetupProgram, WritesThroughLinksAndKeepsTheFile) {
  {
    RunFolder folder(kNoDataFiles);
    std::filesystem::create_directory("settings");
    folder.WriteFile("settings/real.clr", std::string(45, '\0'));
    std::filesystem::create_symlink("settings/real.clr", kConfigFileName);
    ASSERT_EQ(RunSetup(kAnswers, nullptr), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(kConfigFileName)) << "the link stays a link";
    EXPECT_EQ(StoredRecord(folder, "settings/real.clr").defaultLocationName, "Elsewhere");
  }
  {
    RunFolder folder(kNoDataFiles);
    std::filesystem::create_symlink("not-yet.clr", kConfigFileName);
    ASSERT_EQ(RunSetup(kAnswers, nullptr), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(kConfigFileName));
    EXPECT_EQ(StoredRecord(folder, "not-yet.clr").defaultLocationName, "Elsewhere")
        << "a link to no file yet creates its file";
  }
  {
    RunFolder folder(kNoDataFiles);
    folder.WriteConfig(ConfigFor('2'));
    ASSERT_EQ(link(kConfigFileName, "other-name.clr"), 0);
    ASSERT_EQ(RunSetup(kAnswers, nullptr), 0);
    EXPECT_EQ(StoredRecord(folder, "other-name.clr").defaultLocationName, "Elsewhere")
        << "a hard link shares the new record";
  }
  // A new record holds the user's place: it is the user's alone to read,
  // whatever the creation mask would let the group or others do.
  for (mode_t mask : {022, 002, 0}) {
    RunFolder folder(kNoDataFiles);
    const mode_t before = umask(mask);
    const int code = RunSetup(kAnswers, nullptr);
    umask(before);
    ASSERT_EQ(code, 0);
    struct stat status;
    ASSERT_EQ(stat(kConfigFileName, &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << "under the creation mask " << mask;
  }
  for (mode_t mode : {0600, 0640, 0664}) {
    RunFolder folder(kNoDataFiles);
    folder.WriteConfig(ConfigFor('2'));
    chmod(kConfigFileName, mode);
    ASSERT_EQ(RunSetup(kAnswers, nullptr), 0);
    struct stat status;
    ASSERT_EQ(stat(kConfigFileName, &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_EQ(StoredRecord(folder, kConfigFileName).defaultLocationName, "Elsewhere");
  }
}

// Runs vdomecfg as the unprivileged user "nobody" (root may write any file),
// from a copy of the program in the run folder, which that user can reach.
int RunSetupAsNobody(const RunFolder& folder, const std::string& answers, std::string* output) {
  if (geteuid() != 0) return RunSetup(answers, output);
  const std::string copy = folder.path() + "/vdomecfg";
  std::filesystem::copy_file(BinPath("vdomecfg"), copy);
  chmod(copy.c_str(), 0755);
  const int code =
      RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups " + copy, answers, output);
  std::filesystem::remove(copy);
  return code;
}

TEST(SetupProgram, WhatCannotBeWrittenIsRefusedBeforeAnyQuestion) {
  if (geteuid() == 0 && std::system("command -v setpriv >/dev/null") != 0)
    GTEST_SKIP() << "no setpriv to run as an unprivileged user";
  {
    RunFolder folder(kNoDataFiles);
    std::filesystem::create_directory(kConfigFileName);
    std::string output;
    EXPECT_EQ(RunSetup(kAnswers, &output), 5) << "a folder of that name";
    EXPECT_EQ(output.find("SELECT ONE"), std::string::npos);
  }
  {
    RunFolder folder(kNoDataFiles);
    chmod(folder.path().c_str(), 0777);
    folder.WriteConfig(ConfigFor('2'));
    const std::string before = folder.ReadFile(kConfigFileName);
    chmod(kConfigFileName, 0444);
    std::string output;
    EXPECT_EQ(RunSetupAsNobody(folder, kAnswers, &output), 5) << "a read-only file";
    EXPECT_EQ(output.find("SELECT ONE"), std::string::npos);
    EXPECT_EQ(folder.ReadFile(kConfigFileName), before);
    struct stat status;
    ASSERT_EQ(stat(kConfigFileName, &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
  }
  {
    RunFolder folder(kNoDataFiles);
    chmod(folder.path().c_str(), 0555);
    std::string output;
    EXPECT_EQ(RunSetupAsNobody(folder, kAnswers, &output), 5)
        << "a folder that takes no new file, without the file";
    EXPECT_EQ(output.find("SELECT ONE"), std::string::npos);
    chmod(folder.path().c_str(), 0755);
  }
}

// A shared file that the user may write but does not own keeps its owner.
TEST(SetupProgram, AnotherUsersWritableFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user: runs as root";
  if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
  RunFolder folder(kNoDataFiles);
  chmod(folder.path().c_str(), 0777);
  folder.WriteConfig(ConfigFor('2'));
  chmod(kConfigFileName, 0666);
  std::string output;
  ASSERT_EQ(RunSetupAsNobody(folder, kAnswers, &output), 0) << output;
  struct stat status;
  ASSERT_EQ(stat(kConfigFileName, &status), 0);
  EXPECT_EQ(status.st_uid, 0u);
  EXPECT_EQ(status.st_mode & 07777, 0666u);
  EXPECT_EQ(StoredRecord(folder, kConfigFileName).defaultLocationName, "Elsewhere");
}

TEST(SetupProgram, AWritableFileInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
  if (geteuid() == 0 && std::system("command -v setpriv >/dev/null") != 0)
    GTEST_SKIP() << "no setpriv to run as an unprivileged user";
  RunFolder folder(kNoDataFiles);
  folder.WriteConfig(ConfigFor('2'));
  folder.WriteFile(kConfigFileName, folder.ReadFile(kConfigFileName) + "longer than a record");
  chmod(kConfigFileName, 0666);
  chmod(folder.path().c_str(), 0555);
  std::string output;
  const int code = RunSetupAsNobody(folder, kAnswers, &output);
  chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(folder.ReadFile(kConfigFileName).size(), 45u) << "emptied, then the one record";
  EXPECT_EQ(StoredRecord(folder, kConfigFileName).defaultLocationName, "Elsewhere");
}

}  // namespace
