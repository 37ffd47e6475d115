// The data files a whole-program run needs, in a fresh run folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../startup/run_folder.h"

// The files of data/ that the program reads at start-up and that exist.
inline std::vector<std::string> ExistingDataFiles() {
  std::vector<std::string> files;
  for (const char* name : {"vdome.xyz", "mface.dat"}) {
    if (std::filesystem::exists(std::string(VDOME_SOURCE_DIR) + "/data/" + name)) {
      files.push_back(name);
    }
  }
  return files;
}

// A run folder with the start-up's data files. Where data/ has no Moon
// face yet, a single short stroke stands in for it: the title screen is
// cleared before the first sky, so no picture these tests look at shows it.
class ShellRunFolder : public RunFolder {
 public:
  ShellRunFolder() : RunFolder(ExistingDataFiles()) {
    if (!Exists("mface.dat")) WriteFile("mface.dat", "300\n100\n320\n110\n");
  }
};
