#include "common/command_line.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/program_stop.h"

namespace {

// The standard options as the programs that list them show them.
constexpr OptionText kStandardOptions[] = {
    {"--help", 0, "", "", "shows this help and exits"},
    {"--version", 0, "", "", "shows the version and exits"},
};

// The usage's second line begins under the first's program name.
constexpr char kUsageIndent[] = "       ";

bool LooksLikeOption(const char* word) {
  if (word[0] != '-') return false;
  if (word[1] == '-') return word[2] != '\0';
  return std::isalpha(static_cast<unsigned char>(word[1])) != 0;
}

std::optional<size_t> RowOf(const char* word, const std::vector<OptionText>& options) {
  for (size_t row = 0; row < options.size(); ++row) {
    if (std::strcmp(word, options[row].name) == 0) return row;
  }
  return std::nullopt;
}

bool Given(const char* name, const std::vector<OptionText>& options,
           const std::vector<GivenOption>& given) {
  for (const GivenOption& option : given) {
    if (std::strcmp(options[option.row].name, name) == 0) return true;
  }
  return false;
}

// The option as the usage and the help spell it: "--keys SCRIPT".
std::string Spelled(const OptionText& option) {
  std::string spelled = option.name;
  if (option.valueWords[0] != '\0') spelled += std::string(" ") + option.valueWords;
  return spelled;
}

// "[--now [--facing north|south|east|west]] [--keys SCRIPT]": each option
// in brackets, those that go with another inside its brackets.
std::string SynopsisOf(const std::vector<OptionText>& options, const char* goesWith = "") {
  std::string synopsis;
  for (const OptionText& option : options) {
    if (std::strcmp(option.goesWith, goesWith) != 0) continue;
    if (!synopsis.empty()) synopsis += " ";
    const std::string inner = SynopsisOf(options, option.name);
    // Appended piece by piece: GCC 12 at -O2 warns (-Wrestrict, wrongly)
    // of a literal added in front of a temporary string.
    synopsis += '[';
    synopsis += Spelled(option);
    if (!inner.empty()) synopsis += ' ' + inner;
    synopsis += ']';
  }
  return synopsis;
}

// "  --keys SCRIPT   types the keys ...", its further lines under its first.
std::string HelpLinesOf(const OptionText& option, int column) {
  const std::string indent(column, ' ');
  std::string lines = "  " + Spelled(option);
  const int gap = column - static_cast<int>(lines.size());
  lines += std::string(gap > 0 ? gap : 1, ' ');
  for (const char* c = option.help; *c != '\0'; ++c) {
    lines += *c;
    if (*c == '\n' && c[1] != '\0') lines += indent;
  }
  if (lines.back() != '\n') lines += '\n';
  return lines;
}

// Standard output as the answer leaves it: kExitNormal, or kIoWriteError
// when the text did not all reach it.
int AnswerOnStandardOutput(const ProgramUsage& usage, const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return kExitNormal;
  std::fprintf(stderr, "%s: cannot write to standard output\n", usage.name.c_str());
  return kIoWriteError;
}

}  // namespace

ProgramUsage DescribeProgram(const ProgramText& text, const std::vector<OptionText>& options) {
  ProgramUsage usage;
  usage.name = text.name;
  const std::string synopsis = text.synopsis != nullptr ? text.synopsis : SynopsisOf(options);
  usage.usage = "usage: " + usage.name + " " + synopsis + "\n" + kUsageIndent + usage.name +
                " --help | --version\n";
  usage.help = text.help;
  if (text.optionColumn > 0) {
    for (const OptionText& option : options) {
      if (option.help[0] != '\0') usage.help += HelpLinesOf(option, text.optionColumn);
    }
    if (text.listsStandardOptions) {
      for (const OptionText& option : kStandardOptions) {
        usage.help += HelpLinesOf(option, text.optionColumn);
      }
    }
  }
  usage.help += text.helpAfterOptions;
  usage.refuse = text.refuse != nullptr ? text.refuse : RefuseCommandLine;
  return usage;
}

int ReadCommandLine(int argc, const char* const* argv, const ProgramUsage& usage,
                    const std::vector<OptionText>& options, std::vector<GivenOption>& given,
                    std::vector<std::string>* arguments) {
  // A pipe whose reader has gone is a failed write like any other (101),
  // for the help and for every line the program writes after it, not a
  // signal that ends the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  // The program's own first wrong use, refused once no standard option
  // and no unknown one is left to answer.
  std::string wrongUse;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (const std::optional<size_t> row = RowOf(word, options)) {
      const OptionText& option = options[*row];
      if (i + option.values >= argc) {
        if (wrongUse.empty()) {
          wrongUse = std::string(word) +
                     (option.values == 1 ? " needs a value"
                                         : " needs " + std::to_string(option.values) + " values");
        }
        break;
      }
      given.push_back({*row, i + 1});
      i += option.values;
      continue;
    }
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
      return AnswerOnStandardOutput(usage, usage.usage + usage.help);
    }
    if (std::strcmp(word, "--version") == 0 || std::strcmp(word, "-V") == 0) {
      return AnswerOnStandardOutput(usage, usage.name + " " + SystemVersion() + "\n");
    }
    if (LooksLikeOption(word)) {
      return RefuseCommandLine(usage, std::string("unknown option ") + word);
    }
    if (arguments != nullptr) {
      arguments->push_back(word);
    } else if (wrongUse.empty()) {
      // A program without arguments takes any other word for an option.
      wrongUse = std::string("unknown option ") + word;
    }
  }
  if (!wrongUse.empty()) return usage.refuse(usage, wrongUse);
  for (const GivenOption& option : given) {
    const OptionText& text = options[option.row];
    if (text.goesWith[0] != '\0' && !Given(text.goesWith, options, given)) {
      return usage.refuse(usage, std::string(text.name) + " goes with " + text.goesWith);
    }
  }
  return kProgramGoesOn;
}

int ParseCommandLine(int argc, const char* const* argv, const ProgramUsage& usage,
                     std::vector<std::string>& arguments) {
  std::vector<GivenOption> given;
  return ReadCommandLine(argc, argv, usage, {}, given, &arguments);
}

int RefuseCommandLine(const ProgramUsage& usage, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n%sTry '%s --help'.\n", usage.name.c_str(), reason.c_str(),
               usage.usage.c_str(), usage.name.c_str());
  return kExitWrongCommandLine;
}

const char* SystemVersion() {
  return VDOME_VERSION;
}
