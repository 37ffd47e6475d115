#include "common/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/program_stop.h"

int OpenRegularFile(const char* name, int flags, int& error) {
  const int fd = open(name, flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A folder opened for writing fails at the open itself.
    error = errno == EISDIR ? kErrorNotRegularFile : errno;
    return -1;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = kErrorNotRegularFile;
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenDataFile(const std::string& name, int& error) {
  const int fd = OpenRegularFile(name.c_str(), O_RDONLY, error);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    error = errno;
    close(fd);
  }
  return file;
}

bool ReadAtMost(std::FILE* file, size_t limit, std::vector<unsigned char>& bytes) {
  unsigned char block[4096];
  while (bytes.size() <= limit) {
    const size_t wanted = std::min(sizeof block, limit + 1 - bytes.size());
    const size_t got = std::fread(block, 1, wanted, file);
    bytes.insert(bytes.end(), block, block + got);
    if (got < wanted) break;
  }
  return std::ferror(file) == 0;
}

std::vector<unsigned char> ReadWholeDataFile(const std::string& name, size_t maxBytes) {
  int error = 0;
  std::FILE* file = OpenDataFile(name, error);
  if (file == nullptr)
    StopForFileError(error, FileAccess::kReadOrAbsent, FileErrorText(name, error));
  std::vector<unsigned char> bytes;
  const bool read = ReadAtMost(file, maxBytes, bytes);
  error = errno;
  std::fclose(file);
  if (!read) {
    StopForFileError(error, bytes.empty() ? FileAccess::kReadOrAbsent : FileAccess::kRead,
                     FileErrorText(name, error));
  }
  if (bytes.size() > maxBytes) {
    StopWithRuntimeError(kExitRangeCheck,
                         name + ": more than " + std::to_string(maxBytes) + " bytes");
  }
  return bytes;
}

std::string FileErrorReason(int error) {
  switch (error) {
    case kErrorNotRegularFile:
      return "not a regular file (a folder, a pipe or a device)";
    case ENOENT:
      return "file not found";
    case ENOTDIR:
      return "path not found";
    case EACCES:
    case EPERM:
      return "access denied";
    case EROFS:
      return "access denied (read-only file system)";
    default:
      return std::strerror(error);
  }
}

std::string FileErrorText(const std::string& name, int error) {
  return name + ": " + FileErrorReason(error);
}

std::string FailedStepText(const std::string& what, int error) {
  return what + " (" + FileErrorReason(error) + ")";
}
