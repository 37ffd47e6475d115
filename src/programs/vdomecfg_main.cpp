// vdomecfg: the setup program.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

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

}  // namespace

int main() {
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
