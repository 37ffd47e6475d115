// vdomecfg: the setup program.
//
//   vdomecfg              the setup on the terminal (or standard input and
//                         output)
//   vdomecfg --window     the setup on a text screen in a window of its own,
//                         for a desktop without a terminal
//   vdomecfg --zone-hint  writes the answer to the time-zone question for
//                         this computer's zone, one line, and ends
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/io_error.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "hosts/hosts.h"
#include "setup/setup_program.h"
#include "setup/zone_city.h"
#include "setup/zone_hint.h"

namespace {

const char* const kWindowTitle = "Vesper Dome setup";

// A standard stream the program was started without is held by a
// descriptor that reads nothing, so that no file opened later takes its
// number. Output written to it then fails like any failed console write.
void HoldClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int held = open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

enum class Run { kTerminal, kWindow, kZoneHint };

// One of the two ways at most; when both are given, the last counts.
void SetWindow(Run& run, const char* const*) {
  run = Run::kWindow;
}
void SetZoneHint(Run& run, const char* const*) {
  run = Run::kZoneHint;
}

// clang-format off
constexpr CommandLineOption<Run> kOptions[] = {
    {"--window",    0, "", "", SetWindow,
     "asks in a window of its own, the PC's 80x25 text screen,\n"
     "instead of the terminal; closing the window before the\n"
     "last answer writes nothing\n"},
    {"--zone-hint", 0, "", "", SetZoneHint,
     "prints this computer's answer to the time-zone question\n"
     "(its standard time, hours west of Greenwich) and exits\n"},
};
// clang-format on

const ProgramUsage kCommandLine = DescribeProgram(
    {.name = "vdomecfg",
     // The two are alternatives, which the table does not tell.
     .synopsis = "[--window | --zone-hint]",
     .help = "\n"
             "Asks on the terminal for the defaults of the installation (the graphics\n"
             "card, the default place's name, latitude and time zone, cricket sounds)\n"
             "and writes them to vdome86.clr in the current directory, which vdome\n"
             "reads at every start. The file is replaced only once every answer is in.\n"
             "\n",
     .helpAfterOptions = "\n"
                         "Exit code: 0 when the file was written; 100 when the input ended before\n"
                         "the last answer; 2, 3, 4, 5, 100 or 101 after a failed file operation\n"
                         "or write; 2 for an unknown option. vdomecfg(6) tells each.\n",
     .optionColumn = 14,
     .listsStandardOptions = true},
    kOptions);

// This computer's zone and its city's latitude beside the place's
// questions, its answer to the zone question beside that one.
SetupStatusLines ThisComputersStatusLines() {
  return {.place = ThisComputersZoneCityHint(), .zone = ThisComputersZoneHint()};
}

// The setup in its window. Once the record is written the summary stays
// in view until a key is pressed or the window is closed: the window
// would otherwise vanish with it unread.
int RunSetupInWindow() {
  const std::string hint = ThisComputersZoneHint();
  DevicePtr device = CreateTextWindowDevice(std::string(kWindowTitle) + " \u2014 " + hint);
  const int code = RunSetupProgram(*device, ThisComputersStatusLines());
  SetWindowTitle(*device,
                 std::string(kWindowTitle) + " \u2014 settings written; press a key to close");
  ReadKeyPress(*device);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Run run = Run::kTerminal;
  // Words that are no options have always been passed over.
  std::vector<std::string> ignored;
  const int answered = ParseCommandLine(argc, argv, kCommandLine, kOptions, run, &ignored);
  if (answered != kProgramGoesOn) return answered;
  HoldClosedStandardStreams();
  try {
    switch (run) {
      case Run::kZoneHint:
        std::cout << ThisComputersZoneHint() << std::endl;
        return std::cout ? kExitNormal : ExitCodeForHostError(EIO, FileAccess::kWrite);
      case Run::kWindow:
        return RunSetupInWindow();
      case Run::kTerminal:
        break;
    }
    DevicePtr device = CreateConsoleDevice();
    return RunSetupProgram(*device, ThisComputersStatusLines());
  } catch (const ProgramStop& stop) {
    std::cout << std::flush;
    if (!stop.message.empty()) std::cerr << "\n" << stop.message << "\n";
    return stop.exitCode;
  }
}
