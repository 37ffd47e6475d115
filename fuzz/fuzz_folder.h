// The fuzz targets' run folder: the readers open their files by name in the
// current directory, so each target works in a private folder of its own
// (in memory where the host has /dev/shm) and writes every input there as
// the file under test.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The run folder, removed when the fuzzer ends (kept after a crash).
inline std::string& FuzzFolder() {
  static std::string folder;
  return folder;
}

// Makes the run folder the current directory, once.
inline void EnterFuzzFolder() {
  static bool entered = false;
  if (entered) return;
  char pattern[] = "/dev/shm/vdome-fuzz-XXXXXX";
  char fallback[] = "/tmp/vdome-fuzz-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) folder = mkdtemp(fallback);
  if (folder == nullptr || chdir(folder) != 0) std::abort();
  FuzzFolder() = folder;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzFolder(), ignored);
  });
  entered = true;
}

// Writes `size` bytes as the file `name` of the run folder.
inline void WriteFuzzFile(const char* name, const unsigned char* data, size_t size) {
  EnterFuzzFolder();
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

// A broken promise of the reader under test: the fuzzer reports it as a crash.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)
