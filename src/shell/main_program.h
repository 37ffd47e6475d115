#pragma once

struct ObservingState;
struct Device;

// Where the configuration in the state comes from: the main program reads
// vdome86.clr itself after clearing the text screen, unless its caller has
// read it into the same state already (vdome --now, whose keys need the
// configured zone before the program starts). One start reads the file
// once.
enum class ConfigurationSource { kReadAtStart, kAlreadyInState };

// The main program of vdome on a device, from clearing the text screen to
// closing the graphics. Returns the exit code of a normal end (0); failures
// throw ProgramStop.
int RunVdome(ObservingState& state, Device& device,
             ConfigurationSource configuration = ConfigurationSource::kReadAtStart);

// RunVdome with the stops caught: a ProgramStop's message is written on the
// text screen (after the graphics are closed) and its code returned.
int RunVdomeProgram(ObservingState& state, Device& device,
                    ConfigurationSource configuration = ConfigurationSource::kReadAtStart);
