// The configuration record's file: read for vdome (which opens the file for
// reading and writing, as its record file) and for vdomecfg (which reads
// back what it wrote), each saying a failure in its own words; and written
// for vdomecfg, whose failures to write have one wording wherever it runs.
#pragma once

#include <sys/stat.h>

#include <string>

#include "common/config_record.h"

// The step at which reading the file failed, or kNone when it did not.
enum class ConfigFileFailure { kNone, kOpen, kRead, kTooShort, kClose };

struct ConfigFileResult {
  ConfigFileFailure failure = ConfigFileFailure::kNone;
  int error = 0;        // the host's error code of a failed open, read or close, or
                        // kErrorNotRegularFile (io_error.h) for a folder, a pipe or a device
  ConfigRecord record;  // the first record, when nothing failed
};

// Opens `path` (for reading and writing when `openForWriting`, else for
// reading only), reads its first kConfigRecordSize bytes, resuming a read
// that a signal interrupted, and closes it. A file shorter than one record
// is kTooShort; the bytes after the first record are not read.
ConfigFileResult ReadConfigFile(const char* path, bool openForWriting);

// The file that receives a new record, settled before the record is known.
struct ConfigFileTarget {
  std::string name;  // the name given, as the lines of the stops say it
  std::string path;  // that file, or the file its symbolic links name
  bool exists = false;
  struct stat status {};
  int inPlace = -1;  // the existing file, opened for writing (no truncation)
  int unnamed = -1;  // the new record's file, not yet in any folder
};

// Decides where the record for `path` goes: the file it names (through any
// symbolic links of the user's own, or the system's, to a file of the
// user's own or one not there yet), and whether it can be written. Another
// user's link, or a link to another user's file, stops the program with
// error 5, "vdome86.clr (/tmp/x.clr): another user's link; not followed",
// "...: a link to another user's file; not followed". A folder or any other
// file that is not a regular one, a file that may not be written, and a
// missing file whose folder takes no new file stop the program
// (ProgramStop) with their error numbers, "Runtime error 5: vdome86.clr:
// is a folder, not a file".
ConfigFileTarget PrepareConfigFile(const char* path);

// Writes the one record of the file. The record goes into an unnamed file
// in the target's folder, which is linked over the old file only once it
// is complete, so nothing a run leaves behind when it is interrupted or
// killed replaces or litters the previous configuration. A file with
// other names (hard links), one the user may write but not give back to
// its owner, or one in a folder that takes no new file is rewritten in
// place instead. The replacement keeps the old file's permissions and
// owner. A failure stops the program with the host's error number,
// "Runtime error 101: vdome86.clr: cannot be written (No space left on
// device)".
void WriteConfigFile(ConfigFileTarget& target, const ConfigRecord& record);
