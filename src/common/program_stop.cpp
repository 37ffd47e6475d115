#include "common/program_stop.h"

void StopWithRuntimeError(int code, const std::string& what) {
  throw ProgramStop{code, "Runtime error " + std::to_string(code) + ": " + what};
}
