// The new record is written to a temporary file beside vdome86.clr and
// renamed over it only once it is complete, so an interrupted run (Ctrl+C,
// a closed pipe, a full disk) leaves the previous configuration intact.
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
#include "common/io_error.h"
#include "common/program_stop.h"
#include "device/console.h"

namespace {

const char* const kTryAgain = "Incorrect Parameters.  Try Again";

// The temporary file, for the signal handler and the stops.
char gTempPath[64] = "";

void RemoveTemp() {
  if (gTempPath[0] != '\0') unlink(gTempPath);
  gTempPath[0] = '\0';
}

extern "C" void OnSignal(int signal) {
  if (gTempPath[0] != '\0') unlink(gTempPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

[[noreturn]] void StopWithError(int error, bool writing, const std::string& what) {
  const int code = IoErrorNumber(error, writing);
  RemoveTemp();
  StopWithIoError(code, what + ": " + std::strerror(error));
}

[[noreturn]] void StopWithErrno(bool writing, const std::string& what) {
  StopWithError(errno, writing, what);
}

std::string ReadAnswerLine(Device& device) {
  std::string line;
  if (!ReadLine(device, line)) {
    RemoveTemp();
    StopWithIoError(kIoReadPastEnd,
                    "end of input before the setup was complete; "
                    "vdome86.clr is unchanged");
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
    return parse(line.substr(start, end - start).c_str());
  }
}

void CreateTempFile() {
  std::snprintf(gTempPath, sizeof gTempPath, "%s.XXXXXX", kConfigFileName);
  const int fd = mkstemp(gTempPath);
  if (fd < 0) {
    gTempPath[0] = '\0';
    StopWithErrno(true, std::string("cannot create a file beside ") + kConfigFileName);
  }
  // mkstemp makes the file private; a configuration is an ordinary file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
}

void WriteRecordAndReplace(const ConfigRecord& record) {
  const auto bytes = EncodeConfigRecord(record);
  const int fd = open(gTempPath, O_WRONLY | O_TRUNC);
  if (fd < 0) StopWithErrno(true, "cannot write the new configuration");
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    close(fd);
    StopWithErrno(true, "cannot write the new configuration");
  }
  if (fsync(fd) != 0 || close(fd) != 0) StopWithErrno(true, "cannot write the new configuration");
  if (rename(gTempPath, kConfigFileName) != 0) {
    StopWithErrno(true, std::string("cannot replace ") + kConfigFileName);
  }
  gTempPath[0] = '\0';
}

ConfigRecord ReadRecordBack() {
  const ConfigFileResult read = ReadConfigFile(kConfigFileName, false);
  const std::string name = kConfigFileName;
  switch (read.failure) {
    case ConfigFileFailure::kNone:
      break;
    case ConfigFileFailure::kOpen:
      StopWithError(read.error, false, "cannot open " + name);
    case ConfigFileFailure::kRead:
      StopWithError(read.error, false, "cannot read " + name);
    case ConfigFileFailure::kTooShort:
      StopWithIoError(kIoReadPastEnd, name + " is too short");
    case ConfigFileFailure::kClose:
      StopWithError(read.error, false, "cannot close " + name);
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
  CreateTempFile();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
  std::signal(SIGPIPE, OnSignal);

  ClrScr(device);
  ConfigRecord record;
  AskCard(device, record);
  AskName(device, record);
  AskLatitude(device, record);
  AskTimeZone(device, record);
  AskCrickets(device, record);
  WriteRecordAndReplace(record);

  ClrScr(device);
  const ConfigRecord stored = ReadRecordBack();
  WriteSummary(device, stored);
  WriteLine(device, "");
  WriteLine(device, "INITIALIZATION COMPLETE");
  return 0;
}
