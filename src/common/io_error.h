// Run-time I/O error numbers from the host's error codes.
#pragma once

// errno → the platform's numbers: 2 file not found, 3 path not found,
// 4 too many open files, 5 access denied, 101 disk write error; any other
// failure is reported as 100 (disk read error) when reading and 101 when
// writing.
int IoErrorNumber(int hostError, bool writing);
