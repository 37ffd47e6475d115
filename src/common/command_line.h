// The part of a command line every program answers alike: --help and
// --version on standard output with exit code 0, and a word that looks like
// an option the program does not have refused with the usage on standard
// error and kExitWrongCommandLine. Nothing is read, created or written but
// the two standard streams, so a program asked for its help or refused
// leaves its folder as it was.
#pragma once

#include <initializer_list>
#include <string>

// What a program says of its command line.
struct ProgramUsage {
  const char* name;   // as typed: "vdome-scene"
  const char* usage;  // the usage line(s), each ended by "\n"
  const char* help;   // what --help shows after the usage ("" for nothing)
};

// An option of the program's own, and how many words after it are its
// values (they are not taken for options: --keys --help types a script).
struct ProgramOption {
  const char* name;
  int values;
};

// AnswerCommonOptions's result when the program goes on with its own
// command line.
constexpr int kProgramGoesOn = -1;

// For the arguments argv[1 .. argc-1]: --help (-h) prints the usage and the
// help, --version (-V) "NAME VERSION"; an option-like word ("--word", or "-"
// and a letter; "-" alone and negative numbers are arguments) that is none
// of `ownOptions` is refused. The exit code to end with, or kProgramGoesOn.
// Writing the answer to standard output can fail (a full disk, a pipe
// whose reader has gone): that ends with kIoWriteError. Every program calls
// this first, so it also turns SIGPIPE off for the whole run: a write into
// a pipe without a reader fails with EPIPE, and the program stops with its
// write error instead of being killed.
int AnswerCommonOptions(int argc, const char* const* argv, const ProgramUsage& usage,
                        std::initializer_list<ProgramOption> ownOptions = {});

// A wrong command line: "NAME: REASON", the usage and "Try 'NAME --help'."
// on standard error. Returns kExitWrongCommandLine.
int RefuseCommandLine(const ProgramUsage& usage, const std::string& reason);

// The system's version, as the package carries it ("2.0").
const char* SystemVersion();
