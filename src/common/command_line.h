// A program's command line, read in one pass over a table of its options.
//
// Every program answers alike: --help and --version on standard output
// with exit code 0, and a word that looks like an option the program does
// not have refused with the usage on standard error and
// kExitWrongCommandLine. Its own options come from its table: a row names
// the option, how many words after it are its values (they are not taken
// for options: --keys --help types a script), the words the usage shows
// for them, the option it goes with, where the values go and its line of
// the help. The usage line and the list of options in the help are built
// from the same rows. Nothing is read, created or written but the two
// standard streams, so a program asked for its help or refused leaves its
// folder as it was.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ProgramUsage;

// What a program says of its command line, apart from its options.
struct ProgramText {
  const char* name;      // as typed: "vdome-scene"
  const char* synopsis;  // the usage after "usage: NAME "; nullptr: the options' own
  const char* help;      // what --help shows after the usage, before the options ("" for nothing)
  const char* helpAfterOptions = "";  // and after them
  int optionColumn = 0;               // where the options' help texts begin; 0: none listed
  bool listsStandardOptions = false;  // --help and --version are listed after the own
  // How the program refuses a wrong use of its own options (a missing
  // value, an option without the one it goes with, a word where it takes
  // none): the exit code. nullptr: RefuseCommandLine.
  int (*refuse)(const ProgramUsage& usage, const std::string& reason) = nullptr;
};

// What a program refuses a command line with, the texts built.
struct ProgramUsage {
  std::string name;
  std::string usage;  // the usage lines, each ended by "\n"
  std::string help;   // what --help shows after the usage ("" for nothing)
  int (*refuse)(const ProgramUsage& usage, const std::string& reason);  // ProgramText's, or
                                                                        // RefuseCommandLine
};

// A row of a program's option table, apart from where its values go.
struct OptionText {
  const char* name;        // "--keys"
  int values;              // how many words after it are its values
  const char* valueWords;  // what the usage calls them: "SCRIPT" ("" for none)
  const char* goesWith;    // the option it is refused without ("" for none)
  const char* help;        // its help, lines apart by "\n" ("": not listed on its own)
};

// A row of a program's option table. `set` takes the values (argv's words
// after the option); an option given again is set again, so the last one
// counts.
template <typename Options>
struct CommandLineOption {
  const char* name;
  int values;
  const char* valueWords;
  const char* goesWith;
  void (*set)(Options& options, const char* const* values);
  const char* help;
};

// ParseCommandLine's result when the program goes on with what it read.
constexpr int kProgramGoesOn = -1;

// Where an option given on the command line stands: its row in the table,
// and where its values begin in argv.
struct GivenOption {
  size_t row;
  int firstValue;
};

// ProgramUsage for `text` and the rows of its options.
ProgramUsage DescribeProgram(const ProgramText& text, const std::vector<OptionText>& options = {});

// The pass over argv[1 .. argc-1] that the templates below give their
// table to: --help (-h) prints the usage and the help, --version (-V)
// "NAME VERSION"; an option-like word ("--word", or "-" and a letter; "-"
// alone and negative numbers are arguments) that is no row of `options` is
// refused. These are answered in the order they come, before anything
// else is looked at. The program's own wrong uses are refused after: the
// first word that is no option when `arguments` is null (the program takes
// none), or a missing value at the end; then an option without the one it
// goes with. The options given go into `given` in their order, the other
// words into `arguments`. The exit code to end with, or kProgramGoesOn.
//
// Writing the answer to standard output can fail (a full disk, a pipe
// whose reader has gone): that ends with kIoWriteError. Every program
// reads its command line first, so this also turns SIGPIPE off for the
// whole run: a write into a pipe without a reader fails with EPIPE, and the
// program stops with its write error instead of being killed.
int ReadCommandLine(int argc, const char* const* argv, const ProgramUsage& usage,
                    const std::vector<OptionText>& options, std::vector<GivenOption>& given,
                    std::vector<std::string>* arguments);

// A wrong command line: "NAME: REASON", the usage and "Try 'NAME --help'."
// on standard error. Returns kExitWrongCommandLine.
int RefuseCommandLine(const ProgramUsage& usage, const std::string& reason);

// The system's version, as the package carries it ("2.0").
const char* SystemVersion();

template <typename Options, size_t kRows>
std::vector<OptionText> TextsOf(const CommandLineOption<Options> (&table)[kRows]) {
  std::vector<OptionText> texts;
  for (const CommandLineOption<Options>& row : table) {
    texts.push_back({row.name, row.values, row.valueWords, row.goesWith, row.help});
  }
  return texts;
}

template <typename Options, size_t kRows>
ProgramUsage DescribeProgram(const ProgramText& text,
                             const CommandLineOption<Options> (&table)[kRows]) {
  return DescribeProgram(text, TextsOf(table));
}

// The command line into `options` (and, for a program that takes them,
// the other words into `arguments`): the exit code to end with, or
// kProgramGoesOn. ReadCommandLine tells the order of the refusals.
template <typename Options, size_t kRows>
int ParseCommandLine(int argc, const char* const* argv, const ProgramUsage& usage,
                     const CommandLineOption<Options> (&table)[kRows], Options& options,
                     std::vector<std::string>* arguments = nullptr) {
  std::vector<GivenOption> given;
  const int answered = ReadCommandLine(argc, argv, usage, TextsOf(table), given, arguments);
  if (answered != kProgramGoesOn) return answered;
  for (const GivenOption& option : given) table[option.row].set(options, argv + option.firstValue);
  return kProgramGoesOn;
}

// The same for a program without options of its own.
int ParseCommandLine(int argc, const char* const* argv, const ProgramUsage& usage,
                     std::vector<std::string>& arguments);
