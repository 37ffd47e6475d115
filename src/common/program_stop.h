// The one way the system stops before its normal end.
//
// A failed file operation, a device failure or the end of a headless key
// script throws ProgramStop; the program's main catches it, writes the
// message on the text screen (standard error) and exits with exitCode.
// Throwing instead of exiting lets tests observe a stop and keeps every
// destructor running (the window closes, files are released).
#pragma once

#include <string>

// Exit codes that are not run-time I/O error numbers.
constexpr int kExitBgiError = 1;          // drawing without a started device
constexpr int kExitScriptExhausted = 86;  // headless key script used up
// The headless runner's own failures, numbered as the host's usual codes
// for them: a wrong command line, and an output folder or snapshot that
// cannot be written.
constexpr int kExitHeadlessUsage = 64;
constexpr int kExitOutputNotWritten = 73;

// Run-time I/O error numbers (the platform's).
constexpr int kIoFileNotFound = 2;
constexpr int kIoAccessDenied = 5;
constexpr int kIoReadPastEnd = 100;

struct ProgramStop {
  int exitCode;
  std::string message;  // one line, empty for a silent stop
};

// Throws ProgramStop{code, "Runtime error CODE: WHAT"}.
[[noreturn]] void StopWithIoError(int code, const std::string& what);
