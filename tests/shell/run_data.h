// A fresh run folder with the data files that the start-up reads.
#pragma once

#include "../startup/run_folder.h"

class ShellRunFolder : public RunFolder {
 public:
  ShellRunFolder() : RunFolder({"vdome.xyz", "mface.dat"}) {}
};
