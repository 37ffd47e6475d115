// Run-time I/O error numbers from the host's error codes, and the stop
// after a failed host call on a file. This is the only place where the
// host's errno values become exit codes.
#pragma once

#include <string>

// The error value (beside the host's errno values, which are positive) of
// a name that is there but is not a regular file.
constexpr int kErrorNotRegularFile = -1;

// What the failed call was doing; it numbers the errors that have no
// run-time number of their own.
enum class FileAccess {
  kRead,          // 100, a disk read error
  kWrite,         // 101, a disk write error
  kReadOrAbsent,  // a file that cannot be read at all counts as missing: 2 for every error
                  // but a name that is not a regular file
};

// errno → the platform's numbers: 2 file not found, 3 path not found,
// 4 too many open files, 5 access denied (and a name that is not a regular
// file); any other failure as `access` says.
int ExitCodeForHostError(int hostError, FileAccess access);

// Throws ProgramStop{code, "Runtime error CODE: WHAT"} with the code of
// `hostError` (an errno value or kErrorNotRegularFile); WHAT names the
// file and says the reason in words.
[[noreturn]] void StopForFileError(int hostError, FileAccess access, const std::string& what);
