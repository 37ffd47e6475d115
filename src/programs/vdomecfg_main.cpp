// vdomecfg: the setup program.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "common/command_line.h"
#include "common/program_stop.h"
#include "device/device.h"
#include "setup/setup_program.h"

namespace {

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

const ProgramUsage kCommandLine = {
    "vdomecfg",
    "usage: vdomecfg\n"
    "       vdomecfg --help | --version\n",
    "\n"
    "Asks on the terminal for the defaults of the installation (the graphics\n"
    "card, the default place's name, latitude and time zone, cricket sounds)\n"
    "and writes them to vdome86.clr in the current directory, which vdome\n"
    "reads at every start. The file is replaced only once every answer is in.\n"
    "\n"
    "  --help      shows this help and exits\n"
    "  --version   shows the version and exits\n"
    "\n"
    "Exit code: 0 when the file was written; 100 when the input ended before\n"
    "the last answer; 2, 3, 4, 5, 100 or 101 after a failed file operation\n"
    "or write; 2 for an unknown option. vdomecfg(6) tells each.\n"};

}  // namespace

int main(int argc, char** argv) {
  const int answered = AnswerCommonOptions(argc, argv, kCommandLine);
  if (answered != kProgramGoesOn) return answered;
  HoldClosedStandardStreams();
  try {
    DevicePtr device = CreateConsoleDevice();
    return RunSetupProgram(*device);
  } catch (const ProgramStop& stop) {
    std::cout << std::flush;
    if (!stop.message.empty()) std::cerr << "\n" << stop.message << "\n";
    return stop.exitCode;
  }
}
