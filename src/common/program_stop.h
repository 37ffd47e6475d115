// The one way the system stops before its normal end, and every exit code.
//
// A failed file operation, a device failure or the end of a headless key
// script throws ProgramStop; the program's main catches it, writes the
// message on the text screen (standard error) and exits with exitCode.
// Throwing instead of exiting lets tests observe a stop and keeps every
// destructor running (the window closes, files are released).
#pragma once

#include <string>
#include <string_view>

// vdome and vdomecfg. Their stops are numbered as the platform's run time
// numbers its errors; each line reads "Runtime error CODE: ...".
constexpr int kExitNormal = 0;    // "9", the window closed, or the console's input ended at a key
constexpr int kExitBgiError = 1;  // drawing without a started device (no display)
// Run-time I/O error numbers; io_error.h gives them for the host's errors.
constexpr int kIoFileNotFound = 2;      // missing (mface.dat, moon.dat, vdome.cnm: unreadable)
constexpr int kIoPathNotFound = 3;      // a folder on the way to a file is no folder
constexpr int kIoTooManyOpenFiles = 4;  // the host refused another open file
constexpr int kIoAccessDenied = 5;      // not permitted, or not a regular file
constexpr int kIoReadPastEnd = 100;     // a file or the input ends too early; any other read error
constexpr int kIoWriteError = 101;      // standard output or the record could not be written
// Run-time errors of the computation and of the fixed arrays.
constexpr int kExitDivisionByZero = 200;  // a Real48 divided by 0
constexpr int kExitRangeCheck = 201;      // a data file larger than its arrays or its bound
constexpr int kExitFloatOverflow = 205;   // a Real48 result beyond +-1.7e38
constexpr int kExitInvalidFloat = 207;    // the root of a negative, the logarithm of x <= 0

// Every program: an option it does not have (see command_line.h); vdome,
// vdome-ephem and vdome-scene: any wrong command line, and vdome-scene's
// DATADIR that cannot be entered. The host's usual code for a wrong use,
// and the same number as kIoFileNotFound: the line on standard error tells
// them apart ("Runtime error 2: ..." is the file), as README's table says.
constexpr int kExitWrongCommandLine = 2;

// The headless runner's and the test card's own failures, numbered as the
// host's usual codes for them, apart from the program's.
constexpr int kExitUsage = 64;         // the wrong number of arguments, the key script unreadable
constexpr int kExitBadKeyScript = 65;  // an unknown {name}, a "{" without "}", a long {idle}
constexpr int kExitOutputNotWritten = 73;  // the output folder, a snapshot or the log not written
constexpr int kExitScriptExhausted = 86;   // the key script used up while a key was awaited

// The developer program vdome-scene. Its 1 is this: it draws on the
// headless device, which always starts, so vdome's kExitBgiError does not
// arise there.
constexpr int kExitToolNotWritten = 1;  // the picture could not be written

struct ProgramStop {
  int exitCode;
  std::string message;  // one line, empty for a silent stop
};

// Throws ProgramStop{code, "Runtime error CODE: WHAT"}: a stop whose code
// is known. A failed host call stops through StopForFileError (io_error.h).
// The text is a view, so that a stop with a fixed text builds no string
// where it is called: the arithmetic's stops sit in its innermost routines.
[[noreturn]] void StopWithRuntimeError(int code, std::string_view what);
