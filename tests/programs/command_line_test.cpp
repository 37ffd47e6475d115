// The part of the command line every program answers alike: --help and
// --version on standard output with exit code 0, an unknown option refused
// with the usage line and exit code 2, and none of them touches a file. The
// programs' own wrong command lines keep their codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_folder.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

struct Program {
  std::string name;
  std::string path;
  std::string usageLine;  // the first line of the usage
  int writeFailure;       // the exit code when standard output cannot be written
};

std::vector<Program> Programs() {
  return {
      {"vdome", BinPath("vdome"),
       "usage: vdome [--now [--facing north|south|east|west]] [--keys SCRIPT] [--screen-reader] "
       "[--record FILE] [--record-size WxH] [--time-lapse FILE [--steps N] [--step-hours HOURS] "
       "[--no-window]]\n",
       101},
      {"vdomecfg", BinPath("vdomecfg"), "usage: vdomecfg [--window | --zone-hint]\n", 101},
      {"vdome-headless", BinPath("vdome-headless"), "usage: vdome-headless SCRIPT OUTDIR\n", 101},
      {"vdome-scene", BinPath("vdome-scene"),
       "usage: vdome-scene ADAPTER LAT YEAR MONTH DAY CLOCK ZONE FACING ELEVATION OUT.png "
       "[DATADIR]\n",
       101},
      {"vdome-ephem", BinPath("vdome-ephem"),
       "usage: vdome-ephem YEAR MONTH DAY CLOCK ZONE LATITUDE\n", 101},
      {"vdome-testcard", BinPath("vdome-testcard"),
       "usage: vdome-testcard [--headless SCRIPT OUTDIR]\n", 101},
      // The launcher's own failures end with 1.
      {"vesper-dome", std::string(VDOME_BUILD_DIR) + "/packaging/vesper-dome",
       "Usage: vesper-dome [--setup | --help | --version]\n", 1},
  };
}

std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The version the package carries, from the packaging scripts' settings.
std::string PackageVersion() {
  std::istringstream env(ReadFile(fs::path(VDOME_BUILD_DIR) / "packaging/package.env"));
  std::string line;
  while (std::getline(env, line)) {
    if (line.rfind("VDOME_VERSION=", 0) == 0) return line.substr(14);
  }
  return "";
}

// Every path below `folder`, relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files.push_back(fs::relative(entry.path(), folder).string());
  }
  return files;
}

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
  std::vector<std::string> touched;  // files made in the run folder, HOME or XDG_DATA_HOME
};

// Standard output as a pipe whose reader has gone, in place of a file.
const char* const kBrokenPipe = "a pipe without a reader";

// The descriptor a broken pipe is handed to the program's shell on.
constexpr int kBrokenPipeFd = 9;

// The program with `arguments` in an empty current folder, with an empty
// HOME and XDG_DATA_HOME (the launcher's run folder would be made below
// it) and no display; standard output into `stdoutTo` unless it is empty
// (kBrokenPipe: a pipe whose reading end is closed before the start).
ProgramRun RunProgram(const Program& program, const std::string& arguments,
                      const std::string& stdoutTo = "") {
  TempDirectory root;
  for (const char* folder : {"run", "home", "xdg"}) fs::create_directory(root.path() / folder);
  const bool brokenPipe = stdoutTo == kBrokenPipe;
  const std::string out =
      stdoutTo.empty() || brokenPipe ? (root.path() / "out.txt").string() : stdoutTo;
  int pipeEnds[2] = {-1, -1};
  if (brokenPipe) {
    EXPECT_EQ(fcntl(kBrokenPipeFd, F_GETFD), -1) << "descriptor 9 is free";
    EXPECT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    EXPECT_EQ(dup2(pipeEnds[1], kBrokenPipeFd), kBrokenPipeFd);
    close(pipeEnds[1]);
  }
  const std::string redirection =
      brokenPipe ? ">&" + std::to_string(kBrokenPipeFd) : " >" + Quoted(out);
  const std::string command =
      "cd run && exec env -i HOME=" + Quoted((root.path() / "home").string()) +
      " XDG_DATA_HOME=" + Quoted((root.path() / "xdg").string()) + " PATH=/usr/bin:/bin " +
      Quoted(program.path) + " " + arguments + " " + redirection + " 2>../err.txt";
  ProgramRun run;
  run.exitCode = RunCommand("sh -c " + Quoted(command), "", nullptr);
  if (brokenPipe) close(kBrokenPipeFd);
  run.out = ReadFile(root.path() / "out.txt");
  run.err = ReadFile(root.path() / "err.txt");
  for (const char* folder : {"run", "home", "xdg"}) {
    for (const std::string& file : FilesBelow(root.path() / folder)) {
      run.touched.push_back(std::string(folder) + "/" + file);
    }
  }
  return run;
}

TEST(CommandLine, EveryProgramAnswersHelpAndVersionAndRefusesAnUnknownOption) {
  const std::string version = PackageVersion();
  ASSERT_FALSE(version.empty());
  for (const Program& program : Programs()) {
    struct Case {
      std::string arguments;
      int exitCode;
      std::string out;   // standard output begins with this ("" for nothing)
      std::string err;   // standard error holds this ("" for nothing)
      bool wholeOutput;  // `out` is all of standard output
    };
    const std::string refusal = program.name + ": unknown option ";
    const std::string hint = "Try '" + program.name + " --help'.\n";
    const std::vector<Case> cases = {
        {"--help", 0, program.usageLine, "", false},
        {"-h", 0, program.usageLine, "", false},
        {"--version", 0, program.name + " " + version + "\n", "", true},
        {"-V", 0, program.name + " " + version + "\n", "", true},
        {"--no-such-option", 2, "", refusal + "--no-such-option\n" + program.usageLine, true},
        {"-x", 2, "", refusal + "-x\n" + program.usageLine, true},
    };
    for (const Case& c : cases) {
      const std::string what = program.name + " " + c.arguments;
      const ProgramRun run = RunProgram(program, c.arguments);
      EXPECT_EQ(run.exitCode, c.exitCode) << what << ": " << run.err;
      if (c.wholeOutput) {
        EXPECT_EQ(run.out, c.out) << what;
      } else {
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << what << ": " << run.out;
      }
      if (c.err.empty()) {
        EXPECT_EQ(run.err, "") << what;
      } else {
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << what << ": " << run.err;
        EXPECT_NE(run.err.find(hint), std::string::npos) << what << ": " << run.err;
      }
      EXPECT_EQ(run.touched, std::vector<std::string>{}) << what;
    }
    // The help names both standard options; an answer that cannot be
    // written is no success.
    const ProgramRun help = RunProgram(program, "--help");
    EXPECT_NE(help.out.find("--help"), std::string::npos) << program.name;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << program.name;
    // An answer that cannot be written: a full disk, or a pipe whose
    // reader has gone (which must not kill the program by SIGPIPE).
    for (const char* option : {"--help", "--version"}) {
      for (const char* output : {"/dev/full", kBrokenPipe}) {
        const ProgramRun failed = RunProgram(program, option, output);
        EXPECT_EQ(failed.exitCode, program.writeFailure)
            << program.name << " " << option << " into " << output;
        EXPECT_NE(failed.err, "") << program.name << " " << option << " into " << output;
      }
    }
  }
}

// The programs' own options and their values are theirs: a standard option
// after them is still answered, and their values are not taken for options.
TEST(CommandLine, TheProgramsOwnOptionsAndTheirValuesAreTheirs) {
  const std::vector<Program> programs = Programs();
  const Program& vdome = programs[0];
  const Program& testcard = programs[5];
  const ProgramRun help = RunProgram(vdome, "--now --facing west --help");
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_EQ(help.out.rfind(vdome.usageLine, 0), 0u) << help.out;
  // A script "--version" is typed, not answered: the run goes on to the
  // missing configuration, which the text screen reports.
  const ProgramRun script = RunProgram(vdome, "--keys --version");
  EXPECT_EQ(script.exitCode, 2) << script.err;
  EXPECT_EQ(script.out.rfind("Runtime error 2: vdome86.clr", 0), 0u) << script.out;
  const ProgramRun card = RunProgram(testcard, "--headless --help out");
  EXPECT_EQ(card.exitCode, 2) << card.err;
  EXPECT_NE(card.err.find("Runtime error 2: --help"), std::string::npos) << card.err;
}

// The wrong command lines each program refused before keep their codes:
// 64 for the runner's and the test card's, 2 for the others'.
TEST(CommandLine, TheProgramsOwnWrongCommandLinesKeepTheirCodes) {
  const std::vector<Program> programs = Programs();
  struct Case {
    size_t program;  // in Programs()
    std::string arguments;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {0, "now", 2},                    // vdome takes no arguments
      {0, "--keys", 2},                 // a value is missing
      {2, "", 64},                      // vdome-headless without SCRIPT OUTDIR
      {2, "script.txt", 64},            //
      {3, "ega 34 1989", 2},            // vdome-scene with too few
      {4, "1989 2 28", 2},              // vdome-ephem with too few
      {4, "1989 13 28 20.45 8 34", 2},  // a month out of range
      {5, "extra", 64},                 // vdome-testcard
      {6, "--setup --help", 2},         // the launcher: one option at a time
      // vdome-testcard: a value missing at the end, one --headless at most
      {5, "--headless script.txt", 64},
      {5, "--headless a b --headless c d", 64},
      {5, "--headless a b extra", 64},
  };
  for (const Case& c : cases) {
    const Program& program = programs[c.program];
    const std::string what = program.name + " " + c.arguments;
    const ProgramRun run = RunProgram(program, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << what << ": " << run.err;
    EXPECT_NE(run.err.find(program.usageLine), std::string::npos) << what << ": " << run.err;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_EQ(run.touched, std::vector<std::string>{}) << what;
  }
}

}  // namespace
