/*
 * Loads the configuration record at start-up and turns each kind of read failure into a program
 * stop with its own message. Fields reach the state only after the whole record has been read.
 */
#include "shell/configuration.h"

#include <cerrno>
#include <string>

#include "common/config_file.h"
#include "common/data_file.h"
#include "common/program_stop.h"
#include "state/observing_state.h"

void ReadConfiguration(ObservingState& state) {
  const ConfigFileResult read = ReadConfigFile(kConfigFileName, true);
  const std::string name = kConfigFileName;
  switch (read.failure) {
    case ConfigFileFailure::kNone:
      break;
    case ConfigFileFailure::kOpen:
      // The common case, a missing file, names the tool that writes one; the generic text would
      // not.
      if (read.error == ENOENT) {
        StopForFileError(read.error, FileAccess::kRead,
                         name + ": file not found (vdomecfg writes one)");
      }
      if (read.error == EACCES || read.error == EPERM || read.error == EROFS) {
        StopForFileError(
            read.error, FileAccess::kRead,
            FailedStepText(name + ": cannot be opened for reading and writing", read.error));
      }
      // Other open errors need no advice and share the host's error text with read and close
      // failures.
      [[fallthrough]];
    case ConfigFileFailure::kRead:
    case ConfigFileFailure::kClose:
      StopForFileError(read.error, FileAccess::kRead, FileErrorText(name, read.error));
    case ConfigFileFailure::kTooShort:
      StopWithRuntimeError(kIoReadPastEnd, name +
                                               ": shorter than one configuration record (45 "
                                               "bytes; vdomecfg writes a whole one)");
  }

  // Each failure case above stops the program, so a failed read leaves the configuration copies
  // untouched.
  const ConfigRecord& record = read.record;
  state.cardSetting1 = record.cardSetting1;
  state.cardSetting2 = record.cardSetting2;
  state.cricketSounds = record.cricketSounds;
  state.graphicsChoice = record.graphicsChoice;
  state.defaultLatitude = record.defaultLatitude;
  state.defaultLocationName = record.defaultLocationName;
  state.defaultTimeZone = record.defaultTimeZone;
}
