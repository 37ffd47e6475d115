// The host's errors as exit codes: the one table every stop after a failed
// host call goes through.
#include "common/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/program_stop.h"

namespace {

// The codes are written out: they are what users and scripts see.
struct HostErrorCase {
  int error;
  FileAccess access;
  int code;
};

class ExitCodeForHostErrorTest : public ::testing::TestWithParam<HostErrorCase> {};

TEST_P(ExitCodeForHostErrorTest, GivesTheRunTimeNumber) {
  const HostErrorCase& c = GetParam();
  EXPECT_EQ(ExitCodeForHostError(c.error, c.access), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ExitCodeForHostErrorTest,
    ::testing::Values(
        // The errors with a number of their own, the same for reading and writing.
        HostErrorCase{ENOENT, FileAccess::kRead, 2}, HostErrorCase{ENOENT, FileAccess::kWrite, 2},
        HostErrorCase{ENOTDIR, FileAccess::kWrite, 3}, HostErrorCase{EMFILE, FileAccess::kRead, 4},
        HostErrorCase{ENFILE, FileAccess::kWrite, 4}, HostErrorCase{EACCES, FileAccess::kRead, 5},
        HostErrorCase{EROFS, FileAccess::kWrite, 5},
        HostErrorCase{kErrorNotRegularFile, FileAccess::kRead, 5},
        HostErrorCase{kErrorNotRegularFile, FileAccess::kWrite, 5},
        // Any other error is a disk read or write error.
        HostErrorCase{EIO, FileAccess::kRead, 100}, HostErrorCase{EIO, FileAccess::kWrite, 101},
        HostErrorCase{ENOSPC, FileAccess::kWrite, 101},
        HostErrorCase{EPIPE, FileAccess::kWrite, 101},
        // A file that cannot be read at all counts as missing, unless it is
        // no regular file.
        HostErrorCase{EACCES, FileAccess::kReadOrAbsent, 2},
        HostErrorCase{EIO, FileAccess::kReadOrAbsent, 2},
        HostErrorCase{kErrorNotRegularFile, FileAccess::kReadOrAbsent, 5}));

TEST(StopForFileErrorTest, StopsWithTheCodeOfTheErrorAndTheRunTimeLine) {
  try {
    StopForFileError(ENOSPC, FileAccess::kWrite, "standard output: write error (full)");
    FAIL() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode, 101);
    EXPECT_EQ(stop.message, "Runtime error 101: standard output: write error (full)");
  }
}

}  // namespace
