// A fresh run folder for one test: a temporary directory with the data
// files, made the current directory for the test's lifetime.
#pragma once

#include <string>
#include <vector>

#include "common/config_record.h"

// The programs of the build (vdome-headless…) and the data files of data/
// are found through VDOME_BIN_DIR and VDOME_SOURCE_DIR, which the support
// library is compiled with.

// For a folder without data files.
inline const std::vector<std::string> kNoDataFiles;

// Every data file of the installation, the outline files of all the
// constellations among them: what the program finds in a user's folder.
std::vector<std::string> AllDataFiles();

class RunFolder {
 public:
  // Copies the named files of data/ into the folder.
  explicit RunFolder(const std::vector<std::string>& dataFiles = {"vdome.xyz", "mface.dat"});
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::string& path() const { return path_; }
  void WriteConfig(const ConfigRecord& record) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previousDirectory_;
};

// A configuration as vdomecfg writes it for a card '1', '2' or '3'.
ConfigRecord ConfigFor(char graphicsChoice);

// Runs a shell command, feeding `input` on its standard input; returns the
// exit code and fills `output` with what it wrote on standard output.
int RunCommand(const std::string& command, const std::string& input, std::string* output);

std::string BinPath(const std::string& program);
