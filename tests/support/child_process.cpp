#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace {

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

bool StartChild(ChildProcess& child, const std::vector<std::string>& argv,
                const std::vector<std::string>& environment, const std::string& stdoutPath,
                const std::string& stderrPath, const std::string& workingDirectory) {
  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  for (const std::string& added : environment) {
    const std::string name = added.substr(0, added.find('=') + 1);
    std::erase_if(envText, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    envText.push_back(added);
  }
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : envText) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  const int outFlags = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_addopen(&files, 1, stdoutPath.empty() ? "/dev/null" : stdoutPath.c_str(),
                                   outFlags, 0644);
  // Both streams into one file share one opening (and so one offset):
  // two openings would write over each other's lines.
  if (!stderrPath.empty() && stderrPath == stdoutPath) {
    posix_spawn_file_actions_adddup2(&files, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(
        &files, 2, stderrPath.empty() ? "/dev/null" : stderrPath.c_str(), outFlags, 0644);
  }
  if (!workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&files, workingDirectory.c_str());
  }
  pid_t pid = -1;
  int failed = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) return false;
  child.pid = pid;
  return true;
}

int WaitChild(ChildProcess& child, int timeoutMs) {
  if (child.pid <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) {
      child.pid = -1;
      return ExitCodeOf(status);
    }
    if (done < 0) {
      child.pid = -1;
      return -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      StopChild(child);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ChildProcess::~ChildProcess() {
  StopChild(*this);
}

void StopChild(ChildProcess& child) {
  if (child.pid <= 0) return;
  kill(child.pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    int status = 0;
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
      child.pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  child.pid = -1;
}

int RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& stdoutPath, int timeoutMs) {
  ChildProcess child;
  if (!StartChild(child, argv, environment, stdoutPath, "")) return -1;
  return WaitChild(child, timeoutMs);
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
