// vdome: the planetarium in its window.
#include <iostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "hosts/hosts.h"
#include "hosts/key_script.h"
#include "hosts/system_clock.h"
#include "programs/vdome_options.h"
#include "shell/configuration.h"
#include "shell/main_program.h"
#include "shell/sky_for_now.h"
#include "state/observing_state.h"

namespace {

const ProgramUsage kCommandLine = DescribeProgram(
    {.name = "vdome",
     .synopsis = nullptr,
     .help = "\n"
             "Runs the planetarium in its window, with the data files and the\n"
             "configuration vdome86.clr of the current directory.\n"
             "\n",
     .helpAfterOptions = "\n"
                         "Exit code: 0 after \"9\" or when the window was closed; 1 without a\n"
                         "display; 2, 3, 4, 5, 100 or 101 after a failed file operation; 2 for a\n"
                         "wrong command line; 65 for a wrong key script; 200, 201, 205 or 207 for\n"
                         "a run-time error of the computation or of its arrays. vdome(6) tells\n"
                         "each.\n",
     .optionColumn = 18,
     .listsStandardOptions = true},
    kVdomeOptions);

}  // namespace

int main(int argc, char** argv) {
  // Nothing is read or opened before the command line is: the options
  // decide what is.
  VdomeOptions options;
  const int answered = ParseCommandLine(argc, argv, kCommandLine, kVdomeOptions, options);
  if (answered != kProgramGoesOn) return answered;
  if (options.facing && HorizonChoiceOf(*options.facing) == 0) {
    return RefuseCommandLine(kCommandLine,
                             "--facing takes north, south, east or west, not " + *options.facing);
  }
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
      const char facing = HorizonChoiceOf(options.facing.value_or("east"));
      keys = KeyScriptKeys(SkyForNowKeys(state.defaultTimeZone, SystemClockSeconds(), facing));
    }
    keys.insert(keys.end(), typed.begin(), typed.end());
    QueueKeys(*device, keys);
    return RunVdomeProgram(state, *device, configuration);
  } catch (const ProgramStop& stop) {  // e.g. the window closed
    if (!stop.message.empty()) std::cerr << stop.message << "\n";
    return stop.exitCode;
  }
}
