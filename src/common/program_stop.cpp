/*
 * Builds the numbered message line and throws it with its code.
 */
#include "common/program_stop.h"

#include <utility>

void StopWithRuntimeError(int code, std::string_view what) {
  std::string message = "Runtime error " + std::to_string(code) + ": ";
  message += what;
  throw ProgramStop{code, std::move(message)};
}
