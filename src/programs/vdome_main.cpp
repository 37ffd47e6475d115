// vdome: the planetarium in its window.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/picture.h"
#include "device/screen_text.h"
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
                         "wrong command line; 65 for a wrong key script (or keys that did not\n"
                         "start the time-lapse's periodic mode); 73 when the file of --record\n"
                         "or --time-lapse could not be written; 200, 201, 205 or 207 for a\n"
                         "run-time error of the computation or of its arrays. vdome(6) tells\n"
                         "each.\n",
     .optionColumn = 18,
     .listsStandardOptions = true},
    kVdomeOptions);

// The time-lapse's pictures unless --steps says otherwise, a day of
// hours; and the most it takes, some 14 hours of frames.
constexpr int kDefaultSteps = 24;
constexpr int kMostSteps = 100000;
// The interval typed for --now's time-lapse unless --step-hours says
// otherwise, hours.
constexpr char kDefaultStepHours[] = "1";

// A whole number from 1 to `most`, or 0.
int ReadCount(const std::string& text, int most) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > most) return 0;
  return static_cast<int>(value);
}

// A positive number of hours written as the interval's question takes it
// (digits and at most one point).
// Set in the environment, vdome reads its command line, refuses it or
// ends with 0, and does nothing else (the launcher's check).
constexpr char kCheckCommandLineOnly[] = "VDOME_CHECK_COMMAND_LINE";

bool IsStepHours(const std::string& text) {
  int points = 0, digits = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1 && text.size() <= 10 && std::strtod(text.c_str(), nullptr) > 0;
}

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
  WindowRecording recording{options.record};
  if (options.recordSize &&
      !ReadRecordingSize(*options.recordSize, recording.width, recording.height)) {
    return RefuseCommandLine(kCommandLine,
                             "--record-size takes 1280x960 or 640x480, not " + *options.recordSize);
  }
  const int steps = options.steps ? ReadCount(*options.steps, kMostSteps) : kDefaultSteps;
  if (steps == 0) {
    return RefuseCommandLine(kCommandLine, "--steps takes a whole number from 1 to " +
                                               std::to_string(kMostSteps) + ", not " +
                                               *options.steps);
  }
  if (options.stepHours && !options.now) {
    return RefuseCommandLine(kCommandLine,
                             "--step-hours goes with --now (with --keys alone, the keys answer the "
                             "interval)");
  }
  if (options.stepHours && !IsStepHours(*options.stepHours)) {
    return RefuseCommandLine(
        kCommandLine, "--step-hours takes a positive number of hours, not " + *options.stepHours);
  }
  // The launcher has the whole command line judged before it touches a
  // file, so that every refusal comes before anything is made.
  if (std::getenv(kCheckCommandLineOnly) != nullptr) return kExitNormal;
  const bool timeLapse = !options.timeLapse.empty();
  DevicePtr device;
  int code = kExitNormal;
  try {
    // A wrong script stops the program before anything is opened.
    const std::vector<int> typed = KeyScriptKeys(KeysOptionScript(options.keys));
    // The time-lapse without a window is made on the headless twin, with
    // no script of its own (the keys are queued as in the window) and no
    // snapshots.
    device = timeLapse && options.noWindow ? CreateHeadlessDevice("", ".")
                                           : CreateWindowDevice(recording);
    if (options.screenReader) SetAnnouncementStream(*device, &std::cout);
    if (timeLapse) {
      std::string reason;
      if (!MakeTimeLapse(*device, options.timeLapse, steps, recording.width, recording.height,
                         reason)) {
        std::cerr << "vdome: " << reason << "\n";
        return kExitOutputNotWritten;
      }
    }
    ObservingState state;
    std::vector<int> keys;
    ConfigurationSource configuration = ConfigurationSource::kReadAtStart;
    if (options.now) {
      // The keys need the configured zone; the program goes on with the
      // configuration read here, in the same state.
      ReadConfiguration(state);
      configuration = ConfigurationSource::kAlreadyInState;
      const char facing = HorizonChoiceOf(options.facing.value_or("east"));
      const std::string periodicHours =
          timeLapse ? options.stepHours.value_or(kDefaultStepHours) : "";
      keys = KeyScriptKeys(
          SkyForNowKeys(state.defaultTimeZone, SystemClockSeconds(), facing, periodicHours));
    }
    keys.insert(keys.end(), typed.begin(), typed.end());
    QueueKeys(*device, keys);
    code = RunVdomeProgram(state, *device, configuration);
  } catch (const ProgramStop& stop) {  // e.g. the window closed
    if (!stop.message.empty()) std::cerr << stop.message << "\n";
    code = stop.exitCode;
  }
  // A recording the command line asked for and did not get is the run's
  // failure unless the program failed first.
  if (device != nullptr && !EndScreenRecordings(*device) && code == kExitNormal) {
    code = kExitOutputNotWritten;
  }
  return code;
}
