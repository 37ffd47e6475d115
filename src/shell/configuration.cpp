#include "shell/configuration.h"

#include <string>

#include "common/config_file.h"
#include "common/io_error.h"
#include "common/program_stop.h"
#include "shell/observing_state.h"

void ReadConfiguration(ObservingState& state) {
  const ConfigFileResult read = ReadConfigFile(kConfigFileName, true);
  const std::string name = kConfigFileName;
  switch (read.failure) {
    case ConfigFileFailure::kNone:
      break;
    case ConfigFileFailure::kOpen: {
      const int code = IoErrorNumber(read.error, false);
      StopWithIoError(code, "cannot open " + name +
                                (code == kIoFileNotFound ? " (file not found; run vdomecfg)"
                                                         : " for reading and writing"));
    }
    case ConfigFileFailure::kRead:
      StopWithIoError(IoErrorNumber(read.error, false), "cannot read " + name);
    case ConfigFileFailure::kTooShort:
      StopWithIoError(kIoReadPastEnd,
                      name + " is shorter than one configuration record (45 bytes)");
    case ConfigFileFailure::kClose:
      StopWithIoError(IoErrorNumber(read.error, false), "cannot close " + name);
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
