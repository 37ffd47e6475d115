/*
 * Checks how the configuration record is read from disk into the observing state, and which exit
 * code the program stops with when that fails. The cases work in a RunFolder, put a record or raw
 * bytes there under the configuration file's name, and call ReadConfiguration through StopCode. A
 * good read gives code 0 and filled fields, while a failed one arrives as a ProgramStop whose code
 * is compared.
 */
#include "shell/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/program_stop.h"
#include "state/observing_state.h"
#include "support/run_folder.h"

namespace {

// A stop without a message fails the case even when its code is the expected one.
int StopCode(ObservingState& state) {
  try {
    ReadConfiguration(state);
  } catch (const ProgramStop& stop) {
    EXPECT_FALSE(stop.message.empty());
    return stop.exitCode;
  }
  return 0;
}

TEST(ReadConfiguration, ReadsTheRecordThatTheSetupProgramWrites) {
  RunFolder folder(kNoDataFiles);
  ConfigRecord record = ConfigFor('2');
  record.cricketSounds = 'y';
  folder.WriteConfig(record);
  ObservingState state;
  ASSERT_EQ(StopCode(state), 0);
  EXPECT_EQ(state.graphicsChoice, '2');
  EXPECT_EQ(state.cardSetting1, 0);
  EXPECT_EQ(state.cardSetting2, 15);
  EXPECT_EQ(state.cricketSounds, 'y');
  EXPECT_EQ(state.defaultTimeZone, 8);
  EXPECT_EQ(state.defaultLocationName, "Home");
  EXPECT_EQ(state.defaultLatitude, 34.05_r);
}

TEST(ReadConfiguration, AcceptsALongerFileAndUsesItsFirstRecord) {
  RunFolder folder(kNoDataFiles);
  const auto bytes = EncodeConfigRecord(ConfigFor('1'));
  folder.WriteFile(kConfigFileName, std::string(bytes.begin(), bytes.end()) + "trailing junk");
  ObservingState state;
  ASSERT_EQ(StopCode(state), 0);
  EXPECT_EQ(state.graphicsChoice, '1');
  EXPECT_EQ(state.defaultLocationName, "Home");
}

TEST(ReadConfiguration, ANameOfThirtyCharactersUsesEveryNameByte) {
  RunFolder folder(kNoDataFiles);
  ConfigRecord record = ConfigFor('1');
  // Forty characters, ten more than the name field holds, so the writer has to cut the name.
  record.defaultLocationName = std::string(40, 'x').replace(0, 3, "Sea");
  folder.WriteConfig(record);
  const std::string stored = folder.ReadFile(kConfigFileName);
  // Byte 12 holds the length and bytes 13 to 42 the characters, which leaves two of the 45 bytes
  // behind the name.
  ASSERT_EQ(stored.size(), 45u);
  EXPECT_EQ(stored[12], 30);
  EXPECT_EQ(stored.substr(13, 30), record.defaultLocationName.substr(0, 30));
  ObservingState state;
  ASSERT_EQ(StopCode(state), 0);
  EXPECT_EQ(state.defaultLocationName, record.defaultLocationName.substr(0, 30));
}

TEST(ReadConfiguration, StopsWithTheIoErrorNumber) {
  {
    RunFolder folder(kNoDataFiles);
    ObservingState state;
    EXPECT_EQ(StopCode(state), 2) << "missing";
  }
  // 44 is one byte short of a whole record, so even a nearly complete file is refused.
  for (size_t size : {0u, 1u, 44u}) {
    RunFolder folder(kNoDataFiles);
    folder.WriteFile(kConfigFileName, std::string(size, '\1'));
    ObservingState state;
    EXPECT_EQ(StopCode(state), 100) << size << " bytes";
  }
}

TEST(ReadConfiguration, AFileThatCannotBeOpenedForWritingStopsWith5) {
  if (geteuid() == 0)
    GTEST_SKIP() << "root opens read-only files; the program test runs this case "
                    "as an unprivileged user";
  RunFolder folder(kNoDataFiles);
  folder.WriteConfig(ConfigFor('1'));
  // Reading stays allowed under 0444, so the 5 shows that the file is opened for writing too.
  chmod(kConfigFileName, 0444);
  ObservingState state;
  EXPECT_EQ(StopCode(state), 5);
}

}  // namespace
