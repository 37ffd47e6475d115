#include "common/config_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "common/data_file.h"

ConfigFileResult ReadConfigFile(const char* path, bool openForWriting) {
  ConfigFileResult result;
  const int fd = OpenRegularFile(path, openForWriting ? O_RDWR : O_RDONLY, result.error);
  if (fd < 0) {
    result.failure = ConfigFileFailure::kOpen;
    return result;
  }
  uint8_t bytes[kConfigRecordSize];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.failure = ConfigFileFailure::kRead;
      result.error = errno;
      close(fd);
      return result;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes) {
    close(fd);
    result.failure = ConfigFileFailure::kTooShort;
    return result;
  }
  if (close(fd) != 0) {
    result.failure = ConfigFileFailure::kClose;
    result.error = errno;
    return result;
  }
  result.record = DecodeConfigRecord(bytes);
  return result;
}
