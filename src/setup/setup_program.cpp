// Where the record goes is settled before the first question: the file
// vdome86.clr names (through any symbolic links), and whether it can be
// written. The new record is written into an unnamed file in that file's
// folder and linked over it only once it is complete, so nothing a run
// leaves behind when it is interrupted or killed replaces or litters the
// previous configuration. A file with other names (hard links) or in a
// folder that takes no new file is rewritten in place instead. The
// replacement keeps the old file's permissions and owner.
#include "setup/setup_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/config_file.h"
#include "common/config_record.h"
#include "common/data_file.h"
#include "common/io_error.h"
#include "common/program_stop.h"
#include "device/console.h"

namespace {

const char* const kTryAgain = "Incorrect Parameters.  Try Again";
constexpr int kMaxLinkSteps = 40;  // as the host's own limit on symbolic links

// The file that receives the record.
struct RecordTarget {
  std::string path;  // vdome86.clr, or the file its symbolic links name
  bool exists = false;
  struct stat status {};
  int inPlace = -1;  // the existing file, opened for writing (no truncation)
  int unnamed = -1;  // the new record's file, not yet in any folder
};

[[noreturn]] void StopWithError(int error, bool writing, const std::string& what) {
  const int code = error == kErrorNotRegularFile ? kIoAccessDenied : IoErrorNumber(error, writing);
  StopWithIoError(code, what + " (" + FileErrorReason(error) + ")");
}

[[noreturn]] void StopWithErrno(bool writing, const std::string& what) {
  StopWithError(errno, writing, what);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links from `path` to the name of the file they lead to
// (which need not exist yet).
std::string ResolveLinks(std::string path) {
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0)
      StopWithErrno(true, std::string(kConfigFileName) + ": its link cannot be followed");
    target.resize(static_cast<size_t>(length));
    path = (target[0] == '/' || FolderOf(path) == ".") ? target : FolderOf(path) + "/" + target;
  }
  errno = ELOOP;
  StopWithErrno(true, std::string(kConfigFileName) + ": its link cannot be followed");
}

// Decides where the record goes, or stops: a folder or any other file that
// is not a regular one, a file that may not be written, and a missing file
// whose folder takes no new file are refused with their error numbers.
RecordTarget PrepareRecordTarget() {
  RecordTarget target;
  target.path = ResolveLinks(kConfigFileName);
  const std::string shown = std::string(kConfigFileName) +
                            (target.path == kConfigFileName ? "" : " (" + target.path + ")");
  if (stat(target.path.c_str(), &target.status) == 0) {
    target.exists = true;
    if (S_ISDIR(target.status.st_mode)) {
      StopWithIoError(kIoAccessDenied, shown + ": is a folder, not a file");
    }
    if (!S_ISREG(target.status.st_mode)) {
      StopWithIoError(kIoAccessDenied, shown + ": not a regular file");
    }
    target.inPlace = open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (target.inPlace < 0) StopWithErrno(true, shown + ": cannot be written");
  } else if (errno != ENOENT) {
    StopWithErrno(true, shown + ": cannot be reached");
  }

  // A file with further names keeps them only when it is rewritten itself.
  if (target.exists && target.status.st_nlink > 1) return target;
  const mode_t mode = target.exists ? (target.status.st_mode & 07777) : 0666;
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
  errno = error;
  StopWithErrno(true, shown + ": cannot be created in its folder");
}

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
bool LinkUnnamedFile(const RecordTarget& target) {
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

void WriteRecord(RecordTarget& target, const ConfigRecord& record) {
  const auto bytes = EncodeConfigRecord(record);
  const std::string what = std::string(kConfigFileName) + ": cannot be written";
  if (target.unnamed >= 0) {
    if (!WriteAll(target.unnamed, bytes.data(), bytes.size()) || fsync(target.unnamed) != 0 ||
        !LinkUnnamedFile(target)) {
      StopWithErrno(true, what);
    }
    close(target.unnamed);
  } else if (target.inPlace >= 0) {
    if (pwrite(target.inPlace, bytes.data(), bytes.size(), 0) !=
            static_cast<ssize_t>(bytes.size()) ||
        ftruncate(target.inPlace, static_cast<off_t>(bytes.size())) != 0 ||
        fsync(target.inPlace) != 0) {
      StopWithErrno(true, what);
    }
  } else {
    const int fd = open(target.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || !WriteAll(fd, bytes.data(), bytes.size()) || fsync(fd) != 0 || close(fd) != 0) {
      StopWithErrno(true, what);
    }
  }
  if (target.inPlace >= 0 && close(target.inPlace) != 0) StopWithErrno(true, what);
  target.inPlace = target.unnamed = -1;
}

std::string ReadAnswerLine(Device& device) {
  std::string line;
  if (!ReadLine(device, line)) {
    StopWithIoError(kIoReadPastEnd, LineInputEndText(device) +
                                        " before the setup was complete; vdome86.clr is unchanged");
  }
  return line;
}

// The first character of the line; an empty line gives the line end (13).
char ReadCharacterAnswer(Device& device) {
  const std::string line = ReadAnswerLine(device);
  return line.empty() ? '\r' : line[0];
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Skips blanks and empty lines, takes one number up to the next blank and
// discards the rest of its line. False when the characters do not form a
// number.
template <typename Parse>
bool ReadNumberAnswer(Device& device, Parse parse) {
  for (;;) {
    const std::string line = ReadAnswerLine(device);
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start == line.size()) continue;  // an empty or blank line
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    const std::string number = line.substr(start, end - start);
    // A NUL byte is a character that forms no number, not the end of one.
    if (number.find('\0') != std::string::npos) return false;
    return parse(number.c_str());
  }
}

ConfigRecord ReadRecordBack() {
  const ConfigFileResult read = ReadConfigFile(kConfigFileName, false);
  const std::string name = kConfigFileName;
  switch (read.failure) {
    case ConfigFileFailure::kNone:
      break;
    case ConfigFileFailure::kOpen:
      StopWithError(read.error, false, name + ": cannot be opened to read it back");
    case ConfigFileFailure::kRead:
      StopWithError(read.error, false, name + ": cannot be read back");
    case ConfigFileFailure::kTooShort:
      StopWithIoError(kIoReadPastEnd, name + ": shorter than one configuration record (45 bytes)");
    case ConfigFileFailure::kClose:
      StopWithError(read.error, false, name + ": cannot be closed");
  }
  return read.record;
}

void AskCard(Device& device, ConfigRecord& record) {
  WriteText(device, " SELECT ONE : 1. EGA  2.CGA ");
  for (;;) {
    const char answer = ReadCharacterAnswer(device);
    if (answer == '1' || answer == '3') {  // '3' is VGA, which vdome also drives
      record.graphicsChoice = answer, record.cardSetting1 = 2, record.cardSetting2 = 0;
      break;
    }
    if (answer == '2') {
      record.graphicsChoice = '2', record.cardSetting1 = 0, record.cardSetting2 = 15;
      break;
    }
  }
  WriteLine(device, "");
}

void AskName(Device& device, ConfigRecord& record) {
  WriteText(device, "NAME OF DEFAULT OBSERVING LOCATION: ");
  record.defaultLocationName = ReadAnswerLine(device).substr(0, kLocationNameMax);
  WriteLine(device, "");
}

void AskLatitude(Device& device, ConfigRecord& record) {
  for (;;) {
    WriteText(device, "LATITUDE OF DEFAULT OBSERVING LOCATION (DEGREES): ");
    Real48 latitude;
    if (!ReadNumberAnswer(device, [&](const char* t) { return ParseReal48(t, latitude); })) {
      WriteLine(device, kTryAgain);
      continue;
    }
    if (latitude < -90_r || latitude > 90_r) continue;
    record.defaultLatitude = latitude;
    break;
  }
  WriteLine(device, "");
}

void AskTimeZone(Device& device, ConfigRecord& record) {
  for (;;) {
    WriteLine(device, "TIME ZONE OF DEFAULT OBSERVING SITE");
    WriteLine(device, "                       Greenwich= 0");
    WriteLine(device, "               Eastern Standard=  5");
    WriteLine(device, "               Central Standard=  6");
    WriteLine(device, "               Mountain Standard= 7");
    WriteLine(device, "               Pacfic Standard=   8");
    WriteText(device, "                        DEFAULT: ");
    int16_t zone = 0;
    if (!ReadNumberAnswer(device, [&](const char* t) { return ParseInt16(t, zone); })) {
      WriteLine(device, kTryAgain);
      continue;
    }
    if (zone < -12 || zone > 12) continue;
    record.defaultTimeZone = zone;
    break;
  }
  WriteLine(device, "");
}

void AskCrickets(Device& device, ConfigRecord& record) {
  for (;;) {
    WriteText(device, " CRICKETSOUNDS WANTED (Y/N): ");
    const char answer = ReadCharacterAnswer(device);
    if (answer == 'N' || answer == 'n' || answer == 'Y' || answer == 'y') {
      record.cricketSounds = answer;
      return;
    }
  }
}

void WriteSummary(Device& device, const ConfigRecord& record) {
  WriteLine(device, "");
  WriteLine(device, "DEFAULT SELECTIONS:");
  WriteLine(device, "");
  WriteLine(device, "DEFAULT OBSERVING LOCATION: " + record.defaultLocationName);
  WriteLine(device, "LATITUDE OF DEFAULT OBSERVING LOCATION: " +
                        FormatReal48(record.defaultLatitude, 2, 2) + " DEGREES");
  WriteLine(device,
            "TIME ZONE OF DEFAULT OBSERVING LOCATION: " + std::to_string(record.defaultTimeZone));
  WriteLine(device, std::string("GRAPHICS CARD (1=EGA, 2=CGA): ") + record.graphicsChoice);
  WriteLine(device, std::string("ARE CRICKET SOUNDS ON? ") + record.cricketSounds);
  WriteLine(device, std::string("GRAPHICS DISPLAY [1=EGA 2=CGA 3=VGA] ") + record.graphicsChoice);
}

}  // namespace

int RunSetupProgram(Device& device) {
  // A closed pipe on the console is a failed write like any other.
  std::signal(SIGPIPE, SIG_IGN);
  RecordTarget target = PrepareRecordTarget();

  ClrScr(device);
  ConfigRecord record;
  AskCard(device, record);
  AskName(device, record);
  AskLatitude(device, record);
  AskTimeZone(device, record);
  AskCrickets(device, record);
  WriteRecord(target, record);

  ClrScr(device);
  const ConfigRecord stored = ReadRecordBack();
  WriteSummary(device, stored);
  WriteLine(device, "");
  WriteLine(device, "INITIALIZATION COMPLETE");
  return 0;
}
