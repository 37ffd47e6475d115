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
  std::string record;                     // --record's file, "" for none
  std::optional<std::string> recordSize;  // "WxH", checked once the line is read
  std::string timeLapse;                  // --time-lapse's file, "" for none
  std::optional<std::string> steps;       // checked once the line is read
  std::optional<std::string> stepHours;   // as typed into the interval's question
  bool noWindow = false;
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
inline void SetRecord(VdomeOptions& options, const char* const* values) {
  options.record = values[0];
}
inline void SetRecordSize(VdomeOptions& options, const char* const* values) {
  options.recordSize = values[0];
}
inline void SetTimeLapse(VdomeOptions& options, const char* const* values) {
  options.timeLapse = values[0];
}
inline void SetSteps(VdomeOptions& options, const char* const* values) {
  options.steps = values[0];
}
inline void SetStepHours(VdomeOptions& options, const char* const* values) {
  options.stepHours = values[0];
}
inline void SetNoWindow(VdomeOptions& options, const char* const*) {
  options.noWindow = true;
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
    "any of the keyboard's. @FILE types the script in the\n"
    "file FILE; a script that begins with @ is given with\n"
    "one more (\"@@x\" types @x). A FILE that cannot be read\n"
    "ends vdome before it starts (Runtime error 2, or 5 for\n"
    "no regular file). The syntax is vdome-headless's:\n"
    "characters as typed, line breaks ignored, {Enter} {Esc}\n"
    "{Backspace} {Tab} {Space} {F1} ... {F10} {Up} {Down}\n"
    "{Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del},\n"
    "{{} and {}} for the braces. {snap NAME}, {text NAME},\n"
    "{idle MS}, {record NAME} and {stop} mean something only\n"
    "to vdome-headless and are skipped, so a test's script\n"
    "replays its keys here; an unknown {name} or an unclosed\n"
    "{ ends vdome before it starts, with exit code 65.\n";

inline constexpr char kScreenReaderHelp[] =
    "writes what a screen reader should say on standard\n"
    "output, while the window works as usual: the words of\n"
    "each new screen (only the lines that changed), and\n"
    "after each sky picture the sky in words\n";

inline constexpr char kRecordHelp[] =
    "records everything the window shows, from its first\n"
    "picture to its end, into FILE as an animated GIF: the\n"
    "screen at 4:3 with sharp pixels, each picture for the\n"
    "time it stood. It stops at 100 MB, saying so; FILE\n"
    "takes the recording only once it ends, so a cut leaves\n"
    "the file of before. Ctrl+F6 in the window starts and\n"
    "stops a recording of its own, vdome-DATE-TIME.gif\n";

inline constexpr char kRecordSizeHelp[] =
    "the frames' size of every recording: 1280x960 (the\n"
    "screenshots'), or 640x480\n";

inline constexpr char kTimeLapseHelp[] =
    "a time-lapse of the periodic mode into FILE: one frame\n"
    "for each picture, each shown half a second, without\n"
    "waiting for the tones and crickets between them; then\n"
    "vdome ends. With --now the pictures are --step-hours\n"
    "apart (1 unless it says otherwise) from now; else the\n"
    "keys of --keys must start the periodic mode. --steps\n"
    "pictures (24 unless it says otherwise); --no-window\n"
    "makes the same file without showing the window\n";

// clang-format off
inline constexpr CommandLineOption<VdomeOptions> kVdomeOptions[] = {
    {"--now",           0, "",                      "",             SetNow,          kNowHelp},
    {"--facing",        1, "north|south|east|west", "--now",        SetFacing,       ""},
    {"--keys",          1, "SCRIPT",                "",             SetKeys,         kKeysHelp},
    {"--screen-reader", 0, "",                      "",             SetScreenReader, kScreenReaderHelp},
    {"--record",        1, "FILE",                  "",             SetRecord,       kRecordHelp},
    {"--record-size",   1, "WxH",                   "",             SetRecordSize,   kRecordSizeHelp},
    {"--time-lapse",    1, "FILE",                  "",             SetTimeLapse,    kTimeLapseHelp},
    {"--steps",         1, "N",                     "--time-lapse", SetSteps,        ""},
    {"--step-hours",    1, "HOURS",                 "--time-lapse", SetStepHours,    ""},
    {"--no-window",     0, "",                      "--time-lapse", SetNoWindow,     ""},
};
// clang-format on
