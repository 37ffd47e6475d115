// The configuration record read from its file, by either program's way of
// opening it.
#include "common/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "common/data_file.h"
#include "support/temp_directory.h"

namespace {

// Encodes a record with four fields set, then fits the bytes to the asked size, so one helper
// makes short, exact and overlong files.
std::vector<unsigned char> RecordBytes(size_t size) {
  ConfigRecord record;
  record.graphicsChoice = '2';
  record.cricketSounds = 'y';
  record.defaultLocationName = "Home";
  record.defaultTimeZone = -7;
  const auto bytes = EncodeConfigRecord(record);
  std::vector<unsigned char> file(bytes.begin(), bytes.end());
  // A smaller size cuts the end off the encoded record; a larger one keeps it whole and adds 0xEE
  // bytes, which must not show up in the fields read back.
  file.resize(size, 0xEE);
  return file;
}

struct SizeCase {
  size_t size;
  ConfigFileFailure failure;
};

class ConfigFileSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ConfigFileSizeTest, OneWholeRecordIsNeededAndTheRestIsIgnored) {
  TempDirectory folder;
  TempDirectory::Write(kConfigFileName, RecordBytes(GetParam().size));
  for (bool forWriting : {false, true}) {
    const ConfigFileResult read = ReadConfigFile(kConfigFileName, forWriting);
    EXPECT_EQ(read.failure, GetParam().failure) << forWriting;
    // After a failed read there are no field values to check; the loop still goes on to the other
    // way of opening.
    if (read.failure != ConfigFileFailure::kNone) continue;
    EXPECT_EQ(read.record.graphicsChoice, '2');
    EXPECT_EQ(read.record.cricketSounds, 'y');
    EXPECT_EQ(read.record.defaultLocationName, "Home");
    EXPECT_EQ(read.record.defaultTimeZone, -7);
  }
}

// 44 and 45 stand on either side of the shortest file accepted; 0 is a file that opens but holds
// nothing, so it fails as too short and not as an open error.
INSTANTIATE_TEST_SUITE_P(Sizes, ConfigFileSizeTest,
                         ::testing::Values(SizeCase{0, ConfigFileFailure::kTooShort},
                                           SizeCase{44, ConfigFileFailure::kTooShort},
                                           SizeCase{45, ConfigFileFailure::kNone},
                                           SizeCase{90, ConfigFileFailure::kNone}),
                         [](const auto& info) {
                           return std::to_string(info.param.size) + "Bytes";
                         });

TEST(ConfigFileTest, AMissingFileFailsToOpenWithTheHostsError) {
  TempDirectory folder;
  const ConfigFileResult read = ReadConfigFile(kConfigFileName, false);
  EXPECT_EQ(read.failure, ConfigFileFailure::kOpen);
  EXPECT_EQ(read.error, ENOENT);
}

// A folder, a pipe (whose read would wait for ever) or a device in the
// file's place is refused at the open, for reading as for writing.
TEST(ConfigFileTest, WhatIsNoRegularFileIsRefusedAtTheOpen) {
  // /dev/zero gives as many bytes as are asked for, so a check on length alone would accept it.
  const struct {
    const char* what;
    void (*make)();
  } cases[] = {
      {"a folder", [] { std::filesystem::create_directory(kConfigFileName); }},
      {"a pipe", [] { mkfifo(kConfigFileName, 0644); }},
      {"a device", [] { std::filesystem::create_symlink("/dev/zero", kConfigFileName); }},
  };
  for (const auto& c : cases) {
    // The cases all make their entry under the same name, so each needs a folder of its own, built
    // before make() runs.
    TempDirectory folder;
    c.make();
    for (bool forWriting : {false, true}) {
      const ConfigFileResult read = ReadConfigFile(kConfigFileName, forWriting);
      EXPECT_EQ(read.failure, ConfigFileFailure::kOpen) << c.what;
      EXPECT_EQ(read.error, kErrorNotRegularFile) << c.what;
    }
  }
}

}  // namespace
