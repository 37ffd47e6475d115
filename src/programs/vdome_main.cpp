// vdome: the planetarium in its window.
#include <iostream>

#include "common/program_stop.h"
#include "device/device.h"
#include "shell/main_program.h"
#include "state/observing_state.h"

int main() {
  try {
    DevicePtr device = CreateWindowDevice();
    ObservingState state;
    return RunVdomeProgram(state, *device);
  } catch (const ProgramStop& stop) {  // e.g. the window closed
    if (!stop.message.empty()) std::cerr << stop.message << "\n";
    return stop.exitCode;
  }
}
