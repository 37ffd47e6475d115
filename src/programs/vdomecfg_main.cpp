// vdomecfg: the setup program.
#include <iostream>

#include "common/program_stop.h"
#include "device/device.h"
#include "setup/setup_program.h"

int main() {
  try {
    DevicePtr device = CreateConsoleDevice();
    return RunSetupProgram(*device);
  } catch (const ProgramStop& stop) {
    std::cout << std::flush;
    if (!stop.message.empty()) std::cerr << "\n" << stop.message << "\n";
    return stop.exitCode;
  }
}
