// Child processes for tests that drive real programs: started with their
// output in files, waited for with a time limit, killed when they overrun,
// so a test can never hang on them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A child still running when its ChildProcess goes (a test that failed an
// assertion half-way, say) is stopped as StopChild stops it.
struct ChildProcess {
  pid_t pid = -1;
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();
};

// Starts `argv` (argv[0] is looked up in PATH) with `environment` added to
// this process's environment ("NAME=VALUE" each), standard input from
// /dev/null, standard output and error into the named files (empty:
// /dev/null), in `workingDirectory` (empty: this one). False when it cannot
// be started.
bool StartChild(ChildProcess& child, const std::vector<std::string>& argv,
                const std::vector<std::string>& environment, const std::string& stdoutPath,
                const std::string& stderrPath, const std::string& workingDirectory = "");

// Waits up to `timeoutMs` for the child to end; its exit code, 128 + the
// signal when a signal ended it, or -1 when it overran (it is then killed).
int WaitChild(ChildProcess& child, int timeoutMs);

// Ends the child with SIGTERM, then SIGKILL, if it still runs.
void StopChild(ChildProcess& child);

// Runs a command to its end within `timeoutMs`; its exit code as WaitChild.
int RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& stdoutPath, int timeoutMs);

// The whole content of a file ("" when it cannot be read).
std::string ReadTextFile(const std::string& path);
