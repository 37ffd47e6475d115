#include "common/command_line.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "common/program_stop.h"

namespace {

bool LooksLikeOption(const char* word) {
  if (word[0] != '-') return false;
  if (word[1] == '-') return word[2] != '\0';
  return std::isalpha(static_cast<unsigned char>(word[1])) != 0;
}

const ProgramOption* OwnOption(const char* word, std::initializer_list<ProgramOption> options) {
  for (const ProgramOption& option : options) {
    if (std::strcmp(word, option.name) == 0) return &option;
  }
  return nullptr;
}

// Standard output as the answer leaves it: kExitNormal, or kIoWriteError
// when the text did not all reach it.
int AnswerOnStandardOutput(const ProgramUsage& usage, const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return kExitNormal;
  std::fprintf(stderr, "%s: cannot write to standard output\n", usage.name);
  return kIoWriteError;
}

}  // namespace

int AnswerCommonOptions(int argc, const char* const* argv, const ProgramUsage& usage,
                        std::initializer_list<ProgramOption> ownOptions) {
  // A pipe whose reader has gone is a failed write like any other (101),
  // for the help and for every line the program writes after it, not a
  // signal that ends the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (const ProgramOption* own = OwnOption(word, ownOptions)) {
      i += own->values;
      continue;
    }
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
      return AnswerOnStandardOutput(usage, std::string(usage.usage) + usage.help);
    }
    if (std::strcmp(word, "--version") == 0 || std::strcmp(word, "-V") == 0) {
      return AnswerOnStandardOutput(usage, std::string(usage.name) + " " + SystemVersion() + "\n");
    }
    if (LooksLikeOption(word))
      return RefuseCommandLine(usage, std::string("unknown option ") + word);
  }
  return kProgramGoesOn;
}

int RefuseCommandLine(const ProgramUsage& usage, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n%sTry '%s --help'.\n", usage.name, reason.c_str(), usage.usage,
               usage.name);
  return kExitWrongCommandLine;
}

const char* SystemVersion() {
  return VDOME_VERSION;
}
