#include "common/config_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "common/data_file.h"
#include "common/io_error.h"
#include "common/program_stop.h"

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

// Writing. The new record reaches the file only once it is complete (see
// config_file.h); the steps below settle where it goes and link it there.

namespace {

constexpr int kMaxLinkSteps = 40;  // as the host's own limit on symbolic links
// A new record is the user's alone to read and write: it holds the
// default place's name and latitude. A record that exists keeps its own
// permissions.
constexpr mode_t kNewRecordMode = 0600;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links from `name` to the name of the file they lead to
// (which need not exist yet). `foreignLink` tells whether a link on the
// way belongs to neither the user nor the system (root).
std::string ResolveLinks(const std::string& name, bool& foreignLink) {
  std::string path = name;
  foreignLink = false;
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    if (status.st_uid != geteuid() && status.st_uid != 0) foreignLink = true;
    std::string target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) {
      const int error = errno;
      StopForFileError(error, FileAccess::kWrite,
                       FailedStepText(name + ": its link cannot be followed", error));
    }
    target.resize(static_cast<size_t>(length));
    path = (target[0] == '/' || FolderOf(path) == ".") ? target : FolderOf(path) + "/" + target;
  }
  StopForFileError(ELOOP, FileAccess::kWrite,
                   FailedStepText(name + ": its link cannot be followed", ELOOP));
}

}  // namespace

ConfigFileTarget PrepareConfigFile(const char* path) {
  ConfigFileTarget target;
  target.name = path;
  bool foreignLink = false;
  target.path = ResolveLinks(target.name, foreignLink);
  const bool throughLink = target.path != target.name;
  const std::string shown = target.name + (throughLink ? " (" + target.path + ")" : "");
  // A link that another user made, or one to another user's file, would
  // let that user choose which file of ours is replaced, or have us
  // replace theirs: in a folder others may write, anyone can leave one.
  if (foreignLink)
    StopWithRuntimeError(kIoAccessDenied, shown + ": another user's link; not followed");
  if (stat(target.path.c_str(), &target.status) == 0) {
    target.exists = true;
    if (throughLink && target.status.st_uid != geteuid()) {
      StopWithRuntimeError(kIoAccessDenied,
                           shown + ": a link to another user's file; not followed");
    }
    if (S_ISDIR(target.status.st_mode)) {
      StopWithRuntimeError(kIoAccessDenied, shown + ": is a folder, not a file");
    }
    if (!S_ISREG(target.status.st_mode)) {
      StopWithRuntimeError(kIoAccessDenied, shown + ": not a regular file");
    }
    target.inPlace = open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (target.inPlace < 0) {
      const int error = errno;
      StopForFileError(error, FileAccess::kWrite,
                       FailedStepText(shown + ": cannot be written", error));
    }
  } else if (errno != ENOENT) {
    const int error = errno;
    StopForFileError(error, FileAccess::kWrite,
                     FailedStepText(shown + ": cannot be reached", error));
  }

  // A file with further names keeps them only when it is rewritten itself.
  if (target.exists && target.status.st_nlink > 1) return target;
  const mode_t mode = target.exists ? (target.status.st_mode & 07777) : kNewRecordMode;
  target.unnamed = open(FolderOf(target.path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (target.unnamed >= 0) {
    if (!target.exists) return target;
    // The creation mask does not apply to the old file's permissions. A
    // file that the user may write but not give back to its owner (a
    // shared one) is rewritten in place, so that it keeps its owner.
    if (fchmod(target.unnamed, mode) == 0 &&
        fchown(target.unnamed, target.status.st_uid, target.status.st_gid) == 0) {
      return target;
    }
    close(target.unnamed);
    target.unnamed = -1;
    return target;
  }
  if (target.exists) return target;  // the folder takes no new file: in place
  const int error = errno;
  if (error == EOPNOTSUPP || error == EISDIR) {
    // A file system without unnamed files: the record is created by name
    // at the end, once the folder is known to take it.
    if (access(FolderOf(target.path).c_str(), W_OK | X_OK) == 0) return target;
  }
  StopForFileError(error, FileAccess::kWrite,
                   FailedStepText(shown + ": cannot be created in its folder", error));
}

namespace {

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Gives the complete unnamed file the target's name.
bool LinkUnnamedFile(const ConfigFileTarget& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(target.unnamed);
  if (!target.exists &&
      linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  // Linked beside the old file under a fresh name, then renamed over it.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string beside =
        target.path + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, beside.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (rename(beside.c_str(), target.path.c_str()) == 0) return true;
    const int error = errno;
    unlink(beside.c_str());
    errno = error;
    return false;
  }
  errno = EEXIST;
  return false;
}

}  // namespace

void WriteConfigFile(ConfigFileTarget& target, const ConfigRecord& record) {
  const auto bytes = EncodeConfigRecord(record);
  bool written;
  if (target.unnamed >= 0) {
    written = WriteAll(target.unnamed, bytes.data(), bytes.size()) && fsync(target.unnamed) == 0 &&
              LinkUnnamedFile(target);
    if (written) close(target.unnamed);
  } else if (target.inPlace >= 0) {
    written = pwrite(target.inPlace, bytes.data(), bytes.size(), 0) ==
                  static_cast<ssize_t>(bytes.size()) &&
              ftruncate(target.inPlace, static_cast<off_t>(bytes.size())) == 0 &&
              fsync(target.inPlace) == 0;
  } else {
    const int fd =
        open(target.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewRecordMode);
    written =
        fd >= 0 && WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0 && close(fd) == 0;
  }
  written = written && (target.inPlace < 0 || close(target.inPlace) == 0);
  if (!written) {
    const int error = errno;
    StopForFileError(error, FileAccess::kWrite,
                     FailedStepText(target.name + ": cannot be written", error));
  }
  target.inPlace = target.unnamed = -1;
}
