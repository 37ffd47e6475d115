#pragma once

struct ObservingState;

// Reads the first record of vdome86.clr (current directory), opened for
// reading and writing, into the configuration copies of the state.
// Stops with ProgramStop 2 (missing), 5 (cannot be opened for reading and
// writing), 100 (shorter than one record) or the host's error number when
// reading or closing fails. Field values are not checked.
void ReadConfiguration(ObservingState& state);
