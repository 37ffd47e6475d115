// The headless runner's key script is read within a bound: a script that
// is not a regular file (a device that never ends, a pipe with no writer)
// or is longer than 16 MiB is refused with 64 and one line, at once, and a
// script of exactly the bound is run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_folder.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

constexpr long long kScriptBound = 16LL << 20;  // bytes
// A refusal comes before anything runs, in milliseconds, and the run of
// the script at the bound takes about a second sanitized; this is ample
// for a machine ten times slower, and a runner that waits for a writer or
// fills its memory is stopped at it (killed, 137) before it takes the
// machine's.
constexpr const char* kRunBound = "timeout -s KILL 30 ";

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file of `bytes` copies of `fill`.
void MakeLongFile(const std::string& path, long long bytes, char fill) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(static_cast<size_t>(bytes), fill);
}

TEST(HeadlessScript, IsReadWithinItsBoundAndOnlyFromARegularFile) {
  TempDirectory folder;
  const std::string here = folder.path().string();
  ASSERT_EQ(mkfifo((here + "/fifo").c_str(), 0600), 0);
  fs::create_directory(here + "/out");
  // Line breaks are ignored: a script of them alone is empty, and the run
  // stops at once without its configuration (2), on its text screen (the
  // events log).
  MakeLongFile(here + "/bound", kScriptBound, '\n');
  MakeLongFile(here + "/longer", kScriptBound + 1, '\n');
  const std::string runner = kRunBound + std::string("'") + BinPath("vdome-headless") + "'";
  struct Case {
    const char* what;
    std::string command;  // run by sh in the temporary folder (no double quotes)
    int exitCode;
    const char* line;  // the one line on standard error
  };
  const char* const kRunStopped = "0 text Runtime error 2: vdome86.clr: file not found";
  const std::vector<Case> cases = {
      {"a device that never ends", runner + " /dev/zero out", 64,
       "vdome-headless: cannot read the key script /dev/zero: not a regular file (a folder, a "
       "pipe or a device)\n"},
      {"a pipe with no writer", runner + " fifo out", 64,
       "vdome-headless: cannot read the key script fifo: not a regular file (a folder, a pipe or "
       "a device)\n"},
      {"one byte past the bound", runner + " longer out", 64,
       "vdome-headless: cannot read the key script longer: longer than 16 MiB (16777216 bytes)\n"},
      {"standard input that never ends", runner + " - out </dev/zero", 64,
       "vdome-headless: cannot read the key script from standard input: longer than 16 MiB "
       "(16777216 bytes)\n"},
      {"exactly the bound", runner + " bound out", 2, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    const int code =
        RunCommand("sh -c \"cd '" + here + "' && " + c.command + " 2>stderr\"", "", &out);
    EXPECT_EQ(code, c.exitCode) << c.what;
    EXPECT_EQ(ReadFileText(here + "/stderr"), c.line) << c.what;
    EXPECT_EQ(out, "") << c.what;
    // Only a script that was read is run.
    const std::string events = ReadFileText(here + "/out/events.log");
    EXPECT_EQ(events.find(kRunStopped) != std::string::npos, c.exitCode != 64)
        << c.what << ": " << events;
    fs::remove(here + "/out/events.log");
  }
}

}  // namespace
