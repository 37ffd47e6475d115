// vdome's options: the one list of them. vdome reads its command line and
// builds its usage line and the options of its help from the table below;
// what sits outside the program and passes options on to it reads the
// same rows (the launcher's usage and check, packaging/vdome_options.cmake).
//
// Each row of kVdomeOptions is one line of this file, in the form
//   {"NAME", VALUES, "VALUE WORDS", "GOES WITH", Setter, HelpText},
// NAME the option, VALUES how many words after it are its values, VALUE
// WORDS what the usage calls them ("" for none), GOES WITH the option it is
// refused without ("" for none; the usage shows it inside that option's
// brackets), Setter where the values go and HelpText its lines of the
// help ("" when another option's help tells of it). An option given again
// is taken again: the last one counts.
#pragma once

#include <optional>
#include <string>

#include "common/command_line.h"

struct VdomeOptions {
  bool now = false;
  std::optional<std::string> facing;  // none: east; checked once the line is read
  std::string keys;
  bool screenReader = false;
};

inline void SetNow(VdomeOptions& options, const char* const*) {
  options.now = true;
}
inline void SetFacing(VdomeOptions& options, const char* const* values) {
  options.facing = values[0];
}
inline void SetKeys(VdomeOptions& options, const char* const* values) {
  options.keys = values[0];
}
inline void SetScreenReader(VdomeOptions& options, const char* const*) {
  options.screenReader = true;
}

inline constexpr char kNowHelp[] =
    "answers the start-up for a sky of this moment: a key\n"
    "at the title, viewing mode 1, the default place, the\n"
    "facing (east unless --facing says otherwise), then the\n"
    "date and the clock time hh.mm of now in the default\n"
    "place's standard time (the system clock in UTC minus\n"
    "the configured zone; summer time is not counted)\n";

inline constexpr char kKeysHelp[] =
    "types the keys of SCRIPT, after those of --now, before\n"
    "any of the keyboard's. The syntax is vdome-headless's:\n"
    "characters as typed, line breaks ignored, {Enter} {Esc}\n"
    "{Backspace} {Tab} {Space} {F1} ... {F10} {Up} {Down}\n"
    "{Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del},\n"
    "{{} and {}} for the braces. {snap NAME}, {text NAME}\n"
    "and {idle MS} mean something only to vdome-headless and\n"
    "are skipped, so a test's script replays its keys here;\n"
    "an unknown {name} or an unclosed { ends vdome before it\n"
    "starts, with exit code 65.\n";

inline constexpr char kScreenReaderHelp[] =
    "writes what a screen reader should say on standard\n"
    "output, while the window works as usual: the words of\n"
    "each new screen (only the lines that changed), and\n"
    "after each sky picture the sky in words\n";

// clang-format off
inline constexpr CommandLineOption<VdomeOptions> kVdomeOptions[] = {
    {"--now",           0, "",                      "",      SetNow,          kNowHelp},
    {"--facing",        1, "north|south|east|west", "--now", SetFacing,       ""},
    {"--keys",          1, "SCRIPT",                "",      SetKeys,         kKeysHelp},
    {"--screen-reader", 0, "",                      "",      SetScreenReader, kScreenReaderHelp},
};
// clang-format on
