#include "shell/configuration.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/config_record.h"
#include "common/io_error.h"
#include "common/program_stop.h"
#include "shell/observing_state.h"

void ReadConfiguration(ObservingState& state) {
  const int fd = open(kConfigFileName, O_RDWR);
  if (fd < 0) {
    const int code = IoErrorNumber(errno, false);
    StopWithIoError(code, std::string("cannot open ") + kConfigFileName +
                              (code == kIoFileNotFound ? " (file not found; run vdomecfg)"
                                                       : " for reading and writing"));
  }
  uint8_t bytes[kConfigRecordSize];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes) {
    close(fd);
    StopWithIoError(kIoReadPastEnd, std::string(kConfigFileName) +
                                        " is shorter than one configuration record (45 bytes)");
  }
  if (close(fd) != 0) StopWithIoError(IoErrorNumber(errno, false), "cannot close vdome86.clr");

  const ConfigRecord record = DecodeConfigRecord(bytes);
  state.cardSetting1 = record.cardSetting1;
  state.cardSetting2 = record.cardSetting2;
  state.cricketSounds = record.cricketSounds;
  state.graphicsChoice = record.graphicsChoice;
  state.defaultLatitude = record.defaultLatitude;
  state.defaultLocationName = record.defaultLocationName;
  state.defaultTimeZone = record.defaultTimeZone;
}
