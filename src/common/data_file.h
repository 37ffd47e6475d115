// The data files of the current directory (the configuration, the star
// catalogue, the constellation files and the outline texts): how each is
// opened, and the reason in words when one cannot be used (the stop itself
// is StopForFileError, io_error.h).
//
// Only a regular file is a data file. A symbolic link is followed (the
// launcher's run folder links to the installed files) and what it leads
// to is judged. A folder, a pipe or a device in its place is refused at
// the open, with one code and one reason for every file: a pipe would hold
// the program at its first read and a device such as /dev/zero would
// never end.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "common/io_error.h"

// open(2) of `name` with `flags` that does not wait for a pipe's writer;
// the descriptor (blocking again) of a regular file, or -1 with `error`
// the host's errno or kErrorNotRegularFile.
int OpenRegularFile(const char* name, int flags, int& error);

// The same for reading through a stream ("rb"); nullptr on failure.
std::FILE* OpenDataFile(const std::string& name, int& error);

// Reads `file` from where it stands to its end, but keeps no more than
// limit + 1 bytes in `bytes`: a file larger than `limit` is known as such
// without being read whole, however large it is. False when a read failed
// (errno says why).
bool ReadAtMost(std::FILE* file, size_t limit, std::vector<unsigned char>& bytes);

// The whole of the data file `name`, read before anything is done with
// it. A file that is missing or cannot be read at all (a folder of that
// name) stops as not found; a read that fails later keeps its own number
// (StopForFileError); a file longer than `maxBytes` stops with Runtime
// error 201 "NAME: more than MAXBYTES bytes", without being read whole.
std::vector<unsigned char> ReadWholeDataFile(const std::string& name, size_t maxBytes);

// "file not found", "access denied", "not a regular file (...)", or the
// host's own words for any other error value.
std::string FileErrorReason(int error);

// "NAME: REASON", the line that names a data file that could not be opened
// or read, and why.
std::string FileErrorText(const std::string& name, int error);

// "WHAT (REASON)": a step that failed on a file, and why.
std::string FailedStepText(const std::string& what, int error);
