// vdomecfg: asks the installation's defaults on the text screen and writes
// them to vdome86.clr in the current directory.
#pragma once

#include <string>

struct Device;

// What the setup says beside its questions, on the device's status line
// (outside the dialogue's own text, whose words and rows stay as they
// are): `place` while the place's name and latitude are asked, `zone`
// while the time zone is; the line is taken away for the last question.
struct SetupStatusLines {
  std::string place;
  std::string zone;
};

// Runs the whole dialogue; returns 0 after "INITIALIZATION COMPLETE".
// Failures (file errors, the end of the input before every answer is
// given) throw ProgramStop; the previous vdome86.clr is then left as it was.
int RunSetupProgram(Device& device, const SetupStatusLines& status = {});
