// The dialogue of vdomecfg. Where the record goes is settled before the
// first question, so that a file that cannot be written is refused before
// anything is asked; the record is written only once every answer is in.
#include "setup/setup_program.h"

#include <csignal>
#include <string>

#include "common/config_file.h"
#include "common/config_record.h"
#include "common/data_file.h"
#include "common/io_error.h"
#include "common/program_stop.h"
#include "device/console.h"

namespace {

const char* const kTryAgain = "Incorrect Parameters.  Try Again";

std::string ReadAnswerLine(Device& device) {
  std::string line;
  if (!ReadLine(device, line)) {
    StopWithRuntimeError(
        kIoReadPastEnd,
        LineInputEndText(device) + " before the setup was complete; vdome86.clr is unchanged");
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
      StopForFileError(read.error, FileAccess::kRead,
                       FailedStepText(name + ": cannot be opened to read it back", read.error));
    case ConfigFileFailure::kRead:
      StopForFileError(read.error, FileAccess::kRead,
                       FailedStepText(name + ": cannot be read back", read.error));
    case ConfigFileFailure::kTooShort:
      StopWithRuntimeError(kIoReadPastEnd,
                           name + ": shorter than one configuration record (45 bytes)");
    case ConfigFileFailure::kClose:
      StopForFileError(read.error, FileAccess::kRead,
                       FailedStepText(name + ": cannot be closed", read.error));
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

int RunSetupProgram(Device& device, const SetupStatusLines& status) {
  // A closed pipe on the console is a failed write like any other.
  std::signal(SIGPIPE, SIG_IGN);
  ConfigFileTarget target = PrepareConfigFile(kConfigFileName);

  ClrScr(device);
  ConfigRecord record;
  AskCard(device, record);
  SetStatusLine(device, status.place);
  AskName(device, record);
  AskLatitude(device, record);
  SetStatusLine(device, status.zone);
  AskTimeZone(device, record);
  SetStatusLine(device, "");
  AskCrickets(device, record);
  WriteConfigFile(target, record);

  ClrScr(device);
  const ConfigRecord stored = ReadRecordBack();
  WriteSummary(device, stored);
  WriteLine(device, "");
  WriteLine(device, "INITIALIZATION COMPLETE");
  return kExitNormal;
}
