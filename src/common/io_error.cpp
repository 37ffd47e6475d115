/*
 * Turns a host error into a run-time error number and stops the program with it.
 */
#include "common/io_error.h"

#include <cerrno>

#include "common/program_stop.h"

int ExitCodeForHostError(int hostError, FileAccess access) {
  // Tested before the access, so a folder in place of a kReadOrAbsent file gives 5, while EACCES
  // there gives 2.
  if (hostError == kErrorNotRegularFile) return kIoAccessDenied;
  if (access == FileAccess::kReadOrAbsent) return kIoFileNotFound;
  switch (hostError) {
    case ENOENT:
      return kIoFileNotFound;
    case ENOTDIR:
      return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kIoAccessDenied;
    default:
      // ENOSPC on a write arrives here and gives 101.
      return access == FileAccess::kWrite ? kIoWriteError : kIoReadPastEnd;
  }
}

void StopForFileError(int hostError, FileAccess access, const std::string& what) {
  StopWithRuntimeError(ExitCodeForHostError(hostError, access), what);
}
