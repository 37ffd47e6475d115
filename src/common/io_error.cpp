#include "common/io_error.h"

#include <cerrno>

int IoErrorNumber(int hostError, bool writing) {
  switch (hostError) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return 5;
    default:
      return writing ? 101 : 100;
  }
}
