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
      if (read.error == ENOENT) {
        StopWithFileError(kIoFileNotFound, name, "file not found (vdomecfg writes one)");
      }
      if (read.error == EACCES || read.error == EPERM || read.error == EROFS) {
        StopWithFileError(
            kIoAccessDenied, name,
            "cannot be opened for reading and writing (" + FileErrorReason(read.error) + ")");
      }
      StopForFileError(name, read.error, -1);
    case ConfigFileFailure::kRead:
      StopForFileError(name, read.error, -1);
    case ConfigFileFailure::kTooShort:
      StopWithFileError(kIoReadPastEnd, name,
                        "shorter than one configuration record (45 bytes; vdomecfg writes a "
                        "whole one)");
    case ConfigFileFailure::kClose:
      StopForFileError(name, read.error, -1);
  }

  const ConfigRecord& record = read.record;
  state.cardSetting1 = record.cardSetting1;
  state.cardSetting2 = record.cardSetting2;
  state.cricketSounds = record.cricketSounds;
  state.graphicsChoice = record.graphicsChoice;
  state.defaultLatitude = record.defaultLatitude;
  state.defaultLocationName = record.defaultLocationName;
  state.defaultTimeZone = record.defaultTimeZone;
}
