// vdomecfg: asks the installation's defaults on the text screen and writes
// them to vdome86.clr in the current directory.
#pragma once

struct Device;

// Runs the whole dialogue; returns 0 after "INITIALIZATION COMPLETE".
// Failures (file errors, the end of the input before every answer is
// given) throw ProgramStop; the previous vdome86.clr is then left as it was.
int RunSetupProgram(Device& device);
