// vdome: the planetarium in its window.
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "hosts/hosts.h"
#include "hosts/key_script.h"
#include "shell/configuration.h"
#include "shell/main_program.h"
#include "shell/sky_for_now.h"
#include "state/observing_state.h"

namespace {

const ProgramUsage kCommandLine = {
    "vdome",
    "usage: vdome [--now [--facing north|south|east|west]] [--keys SCRIPT]\n"
    "       vdome --help | --version\n",
    "\n"
    "Runs the planetarium in its window, with the data files and the\n"
    "configuration vdome86.clr of the current directory.\n"
    "\n"
    "  --now           answers the start-up for a sky of this moment: a key\n"
    "                  at the title, viewing mode 1, the default place, the\n"
    "                  facing (east unless --facing says otherwise), then the\n"
    "                  date and the clock time hh.mm of now in the default\n"
    "                  place's standard time (the system clock in UTC minus\n"
    "                  the configured zone; summer time is not counted)\n"
    "  --keys SCRIPT   types the keys of SCRIPT, after those of --now, before\n"
    "                  any of the keyboard's. The syntax is vdome-headless's:\n"
    "                  characters as typed, line breaks ignored, {Enter} {Esc}\n"
    "                  {Backspace} {Tab} {Space} {F1} ... {F10} {Up} {Down}\n"
    "                  {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del},\n"
    "                  {{} and {}} for the braces. {snap NAME} and {idle MS}\n"
    "                  mean something only to vdome-headless and are skipped,\n"
    "                  so a test's script replays its keys here; an unknown\n"
    "                  {name} or an unclosed { ends vdome before it starts,\n"
    "                  with exit code 65.\n"
    "  --help          shows this help and exits\n"
    "  --version       shows the version and exits\n"
    "\n"
    "Exit code: 0 after \"9\" or when the window was closed; 1 without a\n"
    "display; 2, 3, 4, 5, 100 or 101 after a failed file operation; 2 for a\n"
    "wrong command line; 65 for a wrong key script; 200, 201, 205 or 207 for\n"
    "a run-time error of the computation or of its arrays. vdome(6) tells\n"
    "each.\n"};

struct VdomeOptions {
  bool now = false;
  std::string facing;  // empty: east
  std::string keys;
};

// The command line into `options`; false with the reason when it is wrong.
// Nothing is read or opened here: the options decide what is.
bool ParseOptions(int argc, char** argv, VdomeOptions& options, std::string& reason) {
  bool facingGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--now") {
      options.now = true;
      continue;
    }
    std::string* value = option == "--facing" ? &options.facing
                         : option == "--keys" ? &options.keys
                                              : nullptr;
    if (value == nullptr) {
      reason = "unknown option " + option;
      return false;
    }
    if (i + 1 >= argc) {
      reason = option + " needs a value";
      return false;
    }
    *value = argv[++i];
    if (value == &options.facing) facingGiven = true;
  }
  if (facingGiven && !options.now) {
    reason = "--facing goes with --now";
    return false;
  }
  if (facingGiven && HorizonChoiceOf(options.facing) == 0) {
    reason = "--facing takes north, south, east or west, not " + options.facing;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int answered =
      AnswerCommonOptions(argc, argv, kCommandLine, {{"--now", 0}, {"--facing", 1}, {"--keys", 1}});
  if (answered != kProgramGoesOn) return answered;
  VdomeOptions options;
  std::string reason;
  if (!ParseOptions(argc, argv, options, reason)) return RefuseCommandLine(kCommandLine, reason);
  try {
    // A wrong script stops the program before anything is opened.
    const std::vector<int> typed = KeyScriptKeys(options.keys);
    DevicePtr device = CreateWindowDevice();
    ObservingState state;
    std::vector<int> keys;
    ConfigurationSource configuration = ConfigurationSource::kReadAtStart;
    if (options.now) {
      // The keys need the configured zone; the program goes on with the
      // configuration read here, in the same state.
      ReadConfiguration(state);
      configuration = ConfigurationSource::kAlreadyInState;
      const char facing = HorizonChoiceOf(options.facing.empty() ? "east" : options.facing);
      keys = KeyScriptKeys(SkyForNowKeys(state.defaultTimeZone, std::time(nullptr), facing));
    }
    keys.insert(keys.end(), typed.begin(), typed.end());
    QueueKeys(*device, keys);
    return RunVdomeProgram(state, *device, configuration);
  } catch (const ProgramStop& stop) {  // e.g. the window closed
    if (!stop.message.empty()) std::cerr << stop.message << "\n";
    return stop.exitCode;
  }
}
