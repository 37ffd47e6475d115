#include "support/run_folder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

RunFolder::RunFolder(const std::vector<std::string>& dataFiles) {
  char pattern[] = "/tmp/vdome-run-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::permissions(path_, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
  for (const std::string& name : dataFiles) {
    fs::copy_file(fs::path(VDOME_SOURCE_DIR) / "data" / name, fs::path(path_) / name);
  }
  previousDirectory_ = fs::current_path();
  fs::current_path(path_);
}

RunFolder::~RunFolder() {
  fs::current_path(previousDirectory_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void RunFolder::WriteConfig(const ConfigRecord& record) const {
  const auto bytes = EncodeConfigRecord(record);
  WriteFile(kConfigFileName, std::string(bytes.begin(), bytes.end()));
}

void RunFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(fs::path(path_) / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string RunFolder::ReadFile(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool RunFolder::Exists(const std::string& name) const {
  return fs::exists(fs::path(path_) / name);
}

std::vector<std::string> AllDataFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(VDOME_SOURCE_DIR) / "data")) {
    if (entry.is_regular_file() && entry.path().filename() != "README") {
      names.push_back(entry.path().filename());
    }
  }
  return names;
}

ConfigRecord ConfigFor(char graphicsChoice) {
  ConfigRecord record;
  record.graphicsChoice = graphicsChoice;
  record.cardSetting1 = graphicsChoice == '2' ? 0 : 2;
  record.cardSetting2 = graphicsChoice == '2' ? 15 : 0;
  record.cricketSounds = 'n';
  record.defaultLatitude = 34.05_r;
  record.defaultLocationName = "Home";
  record.defaultTimeZone = 8;
  return record;
}

int RunCommand(const std::string& command, const std::string& input, std::string* output) {
  const std::string inputPath =
      fs::temp_directory_path() / ("vdome-input-" + std::to_string(getpid()));
  {
    std::ofstream in(inputPath, std::ios::binary);
    in << input;
  }
  const std::string full = "timeout 60 " + command + " < " + inputPath;
  FILE* pipe = popen(full.c_str(), "r");
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  const int status = pclose(pipe);
  fs::remove(inputPath);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string BinPath(const std::string& program) {
  return std::string(VDOME_BIN_DIR) + "/" + program;
}
