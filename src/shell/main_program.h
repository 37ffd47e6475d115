#pragma once

struct ObservingState;
struct Device;

// The main program of vdome on a device, from clearing the text screen to
// closing the graphics. Returns the exit code of a normal end (0); failures
// throw ProgramStop.
int RunVdome(ObservingState& state, Device& device);

// RunVdome with the stops caught: a ProgramStop's message is written on the
// text screen (after the graphics are closed) and its code returned.
int RunVdomeProgram(ObservingState& state, Device& device);
