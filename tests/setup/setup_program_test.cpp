// vdomecfg driven through a pipe, as a script or an installer would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
  std::string expected = std::string("\x00\x00\x0f\x00", 4) + "y2" +
                         std::string(latitude.begin(), latitude.end()) + '\x04' + "Home";
  EXPECT_EQ(bytes.substr(0, 17), expected);
  EXPECT_EQ(bytes.substr(43, 2), std::string("\x08\x00", 2));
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

TEST(SetupProgram, AnEmptyNameAndZoneTwelveAreAccepted) {
  RunFolder folder(kNoDataFiles);
  ASSERT_EQ(RunSetup("1\n\n0\n12\nN\n", nullptr), 0);
  const ConfigRecord record =
      DecodeConfigRecord(reinterpret_cast<const uint8_t*>(folder.ReadFile(kConfigFileName).data()));
  EXPECT_EQ(record.defaultLocationName, "");
  EXPECT_EQ(record.defaultTimeZone, 12);
  EXPECT_EQ(record.cricketSounds, 'N');
}

TEST(SetupProgram, AnInterruptedRunLeavesThePreviousConfigurationIntact) {
  RunFolder folder(kNoDataFiles);
  folder.WriteConfig(ConfigFor('2'));
  const std::string before = folder.ReadFile(kConfigFileName);
  // The input ends after the latitude: the run stops without a record.
  EXPECT_EQ(RunSetup("1\nElsewhere\n10\n", nullptr), 100);
  EXPECT_EQ(folder.ReadFile(kConfigFileName), before);
  // Stopped by a signal while it waits for an answer: its input stays open.
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(input[0], 0);
    close(input[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(BinPath("vdomecfg").c_str(), "vdomecfg", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  const char answers[] = "1\nElsewhere\n";
  ASSERT_EQ(write(input[1], answers, sizeof answers - 1), static_cast<ssize_t>(sizeof answers - 1));
  usleep(300 * 1000);  // the program now waits for the latitude
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  close(input[1]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(folder.ReadFile(kConfigFileName), before);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename(), kConfigFileName) << "no temporary file left behind";
}

TEST(SetupProgram, AFolderThatCannotBeWrittenFailsBeforeAnyQuestion) {
  if (geteuid() == 0) {
    // Root writes anywhere: a folder that is not a folder fails for root too.
    RunFolder folder(kNoDataFiles);
    std::string output;
    const int code = RunCommand("cd /proc && " + BinPath("vdomecfg"), "1\n", &output);
    EXPECT_NE(code, 0);
    EXPECT_EQ(output.find("SELECT ONE"), std::string::npos);
    return;
  }
  RunFolder folder(kNoDataFiles);
  chmod(folder.path().c_str(), 0555);
  std::string output;
  EXPECT_EQ(RunSetup("1\n", &output), 5);
  EXPECT_EQ(output.find("SELECT ONE"), std::string::npos);
  chmod(folder.path().c_str(), 0755);
}

}  // namespace
