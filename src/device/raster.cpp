#include "device/raster.h"

#include <cstdio>

#include "common/program_stop.h"

// The cold path of RequireStarted, out of line so that the checks inlined
// into every drawing operation stay small.
void StopNotStarted() {
  std::fprintf(stderr, "BGI Error: Graphics not initialized (use InitGraph)\n");
  std::fflush(stderr);
  throw ProgramStop{kExitBgiError, ""};
}
