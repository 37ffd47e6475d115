// The data files of the current directory (the configuration, the star
// catalogue, the constellation files and the outline texts): how each is
// opened, and the one form of the stop when one cannot be used.
//
// Only a regular file is a data file. A folder, a pipe or a device in its
// place is refused at the open, with one code and one reason for every
// file: a pipe would hold the program at its first read and a device such
// as /dev/zero would never end.
#pragma once

#include <cstdio>
#include <string>

// The error value (beside the host's errno values, which are positive) of
// a name that is there but is not a regular file.
constexpr int kErrorNotRegularFile = -1;

// open(2) of `name` with `flags` that does not wait for a pipe's writer;
// the descriptor (blocking again) of a regular file, or -1 with `error`
// the host's errno or kErrorNotRegularFile.
int OpenRegularFile(const char* name, int flags, int& error);

// The same for reading through a stream ("rb"); nullptr on failure.
std::FILE* OpenDataFile(const std::string& name, int& error);

// "file not found", "access denied", "not a regular file (...)", or the
// host's own words for any other error value.
std::string FileErrorReason(int error);

// Throws ProgramStop{code, "Runtime error CODE: NAME: REASON"}.
[[noreturn]] void StopWithFileError(int code, const std::string& name, const std::string& reason);

// The stop for a file that could not be opened or read: 5 for a name that
// is not a regular file, 2 for a missing one, and otherwise `code` (the
// run-time number the file's reader gives an unreadable file; -1 for the
// host error's own number); the reason in words.
[[noreturn]] void StopForFileError(const std::string& name, int error, int code);
