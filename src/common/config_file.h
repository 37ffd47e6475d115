// The configuration record read from its file, for vdome (which opens the
// file for reading and writing, as its record file) and for vdomecfg
// (which reads back what it wrote). Each says a failure in its own words.
#pragma once

#include "common/config_record.h"

// The step at which reading the file failed, or kNone when it did not.
enum class ConfigFileFailure { kNone, kOpen, kRead, kTooShort, kClose };

struct ConfigFileResult {
  ConfigFileFailure failure = ConfigFileFailure::kNone;
  int error = 0;        // the host's error code of a failed open, read or close, or
                        // kErrorNotRegularFile (data_file.h) for a folder, a pipe or a device
  ConfigRecord record;  // the first record, when nothing failed
};

// Opens `path` (for reading and writing when `openForWriting`, else for
// reading only), reads its first kConfigRecordSize bytes, resuming a read
// that a signal interrupted, and closes it. A file shorter than one record
// is kTooShort; the bytes after the first record are not read.
ConfigFileResult ReadConfigFile(const char* path, bool openForWriting);
