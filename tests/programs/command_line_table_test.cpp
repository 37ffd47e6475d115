// The one pass over a command line and its table, in the process: which of
// several wrong words is refused, what the options hold when one is given
// twice, which words are arguments, and the usage and help built from the
// rows. The programs' own runs are in command_line_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/command_line.h"
#include "programs/vdome_options.h"

namespace {

// What the program's own refusal was asked to say; it writes nothing.
std::string lastWrongUse;
constexpr int kRefusedByTheProgram = 77;

int RecordWrongUse(const ProgramUsage&, const std::string& reason) {
  lastWrongUse = reason;
  return kRefusedByTheProgram;
}

// vdome's own rows, with a refusal that tells its reason.
const ProgramUsage kVdome = DescribeProgram(
    {.name = "vdome", .synopsis = nullptr, .help = "", .refuse = RecordWrongUse}, kVdomeOptions);

std::vector<const char*> Argv(const std::vector<std::string>& words) {
  std::vector<const char*> argv = {"vdome"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  return argv;
}

struct Outcome {
  int code;
  std::string wrongUse;  // the program's refusal's reason
  std::string out, err;  // the standard streams
  VdomeOptions options;
};

Outcome ParseVdome(const std::vector<std::string>& words) {
  const std::vector<const char*> argv = Argv(words);
  Outcome outcome;
  lastWrongUse.clear();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  outcome.code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), kVdome, kVdomeOptions,
                                  outcome.options);
  outcome.err = testing::internal::GetCapturedStderr();
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.wrongUse = lastWrongUse;
  return outcome;
}

TEST(CommandLineTable, TheFirstWrongWordIsRefusedUnlessAStandardOrUnknownOptionComesLater) {
  struct Case {
    std::vector<std::string> words;
    int code;
    std::string wrongUse;  // the program's own refusal ("" for none)
    std::string err;       // the common refusal's first line ("" for none)
    bool help;             // the help was answered
  };
  const std::vector<Case> cases = {
      {{"--keys"}, kRefusedByTheProgram, "--keys needs a value", "", false},
      {{"--now", "--facing"}, kRefusedByTheProgram, "--facing needs a value", "", false},
      // A word before a missing value is the first wrong one.
      {{"now", "--keys"}, kRefusedByTheProgram, "unknown option now", "", false},
      {{"now", "later"}, kRefusedByTheProgram, "unknown option now", "", false},
      {{"-"}, kRefusedByTheProgram, "unknown option -", "", false},
      // --help and an unknown option are answered wherever they stand,
      // but not as a value.
      {{"now", "--help"}, 0, "", "", true},
      {{"--keys", "x", "--keys", "--help"}, kProgramGoesOn, "", "", false},
      {{"now", "--bogus"}, 2, "", "vdome: unknown option --bogus\n", false},
      {{"--bogus", "--help"}, 2, "", "vdome: unknown option --bogus\n", false},
      {{"--help", "--bogus"}, 0, "", "", true},
      // An option that goes with another: wherever that one stands.
      {{"--facing", "west"}, kRefusedByTheProgram, "--facing goes with --now", "", false},
      {{"--facing", "west", "--now"}, kProgramGoesOn, "", "", false},
      {{"--facing", "--now"}, kRefusedByTheProgram, "--facing goes with --now", "", false},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& word : c.words) what += " " + word;
    const Outcome outcome = ParseVdome(c.words);
    EXPECT_EQ(outcome.code, c.code) << what;
    EXPECT_EQ(outcome.wrongUse, c.wrongUse) << what;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n') + 1), c.err) << what;
    EXPECT_EQ(outcome.out.rfind("usage: vdome ", 0) == 0, c.help) << what << ": " << outcome.out;
  }
}

TEST(CommandLineTable, AnOptionGivenAgainCountsAsItWasGivenLast) {
  struct Case {
    std::vector<std::string> words;
    bool now;
    std::optional<std::string> facing;
    std::string keys;
  };
  const std::vector<Case> cases = {
      {{}, false, std::nullopt, ""},
      {{"--now", "--now"}, true, std::nullopt, ""},
      {{"--now", "--facing", "up", "--facing", "west"}, true, "west", ""},
      {{"--now", "--facing", "west", "--facing", ""}, true, "", ""},
      {{"--keys", "a", "--now", "--keys", "--version"}, true, std::nullopt, "--version"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& word : c.words) what += " " + word;
    const Outcome outcome = ParseVdome(c.words);
    ASSERT_EQ(outcome.code, kProgramGoesOn) << what << ": " << outcome.wrongUse << outcome.err;
    EXPECT_EQ(outcome.options.now, c.now) << what;
    EXPECT_EQ(outcome.options.facing, c.facing) << what;
    EXPECT_EQ(outcome.options.keys, c.keys) << what;
  }
}

// A program of two options, one of two values, and arguments.
struct Pair {
  std::string first, second;
  int quiet = 0;
};

void SetPair(Pair& pair, const char* const* values) {
  pair.first = values[0];
  pair.second = values[1];
}
void SetQuiet(Pair& pair, const char* const*) {
  ++pair.quiet;
}

// clang-format off
constexpr CommandLineOption<Pair> kPairOptions[] = {
    {"--pair",  2, "A B", "",       SetPair,  "takes two words,\nboth after it\n"},
    {"--quiet", 0, "",    "--pair", SetQuiet, ""},
    {"--a-very-long-option", 0, "", "", SetQuiet, "one space apart"},
};
// clang-format on

TEST(CommandLineTable, AProgramWithArgumentsGetsTheWordsThatAreNoOptions) {
  const ProgramUsage usage = DescribeProgram(
      {.name = "pairs", .synopsis = nullptr, .help = "", .refuse = RecordWrongUse}, kPairOptions);
  struct Case {
    std::vector<std::string> words;
    int code;
    std::vector<std::string> arguments;
    std::string wrongUse;
    Pair pair;
  };
  const std::vector<Case> cases = {
      // "-" alone and negative numbers are arguments; "--" too.
      {{"-", "-5", "x", "--"}, kProgramGoesOn, {"-", "-5", "x", "--"}, "", {}},
      {{"a", "--pair", "-h", "--x", "b"}, kProgramGoesOn, {"a", "b"}, "", {"-h", "--x", 0}},
      {{"--pair", "one"}, kRefusedByTheProgram, {}, "--pair needs 2 values", {}},
      {{"--quiet", "--pair", "1", "2", "--quiet"}, kProgramGoesOn, {}, "", {"1", "2", 2}},
      {{"--quiet"}, kRefusedByTheProgram, {}, "--quiet goes with --pair", {}},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& word : c.words) what += " " + word;
    std::vector<const char*> argv = {"pairs"};
    for (const std::string& word : c.words) argv.push_back(word.c_str());
    lastWrongUse.clear();
    Pair pair;
    std::vector<std::string> arguments;
    const int code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), usage,
                                      kPairOptions, pair, &arguments);
    EXPECT_EQ(code, c.code) << what;
    EXPECT_EQ(lastWrongUse, c.wrongUse) << what;
    if (code != kProgramGoesOn) continue;
    EXPECT_EQ(arguments, c.arguments) << what;
    EXPECT_EQ(pair.first, c.pair.first) << what;
    EXPECT_EQ(pair.second, c.pair.second) << what;
    EXPECT_EQ(pair.quiet, c.pair.quiet) << what;
  }
}

TEST(CommandLineTable, TheUsageAndTheListOfOptionsComeFromTheRows) {
  const ProgramUsage listed = DescribeProgram({.name = "pairs",
                                               .synopsis = nullptr,
                                               .help = "About.\n",
                                               .helpAfterOptions = "The end.\n",
                                               .optionColumn = 12,
                                               .listsStandardOptions = true},
                                              kPairOptions);
  EXPECT_EQ(listed.usage,
            "usage: pairs [--pair A B [--quiet]] [--a-very-long-option]\n"
            "       pairs --help | --version\n");
  // A row without help is not listed; a name past the column is one
  // space from its text.
  EXPECT_EQ(listed.help,
            "About.\n"
            "  --pair A B takes two words,\n"
            "            both after it\n"
            "  --a-very-long-option one space apart\n"
            "  --help    shows this help and exits\n"
            "  --version shows the version and exits\n"
            "The end.\n");
  const ProgramUsage given =
      DescribeProgram({.name = "pairs", .synopsis = "FILE...", .help = "About.\n"}, kPairOptions);
  EXPECT_EQ(given.usage, "usage: pairs FILE...\n       pairs --help | --version\n");
  EXPECT_EQ(given.help, "About.\n");
}

}  // namespace
