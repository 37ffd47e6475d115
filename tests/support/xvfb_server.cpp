/*
 * Starts Xvfb as a child process and learns its display number through a pipe, which also serves
 * as the signal that the server is ready. The pid is stored before the wait, so a start that
 * yields no number can still be stopped through the same ChildProcess.
 */
#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

bool StartXvfb(XvfbServer& server, int width, int height, int timeoutMs, std::string& reason) {
  // Xvfb picks a free display number itself and writes it to this pipe
  // once it accepts connections (-displayfd).
  int fds[2];
  if (pipe(fds) != 0) {
    reason = "no pipe";
    return false;
  }
  // Only the read end is closed on exec: the child must inherit the write end, whose number it
  // gets on its command line.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                   "-screen",   "0",          screen,
                                   "-nolisten", "tcp",        "-noreset"};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int failed = posix_spawnp(&pid, "Xvfb", &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // With the parent's copy of the write end gone, a server that dies early gives end of file below
  // instead of a wait until the deadline.
  close(fds[1]);
  if (failed != 0) {
    close(fds[0]);
    reason = "Xvfb could not be started (is the xvfb package installed?)";
    return false;
  }
  server.process.pid = pid;

  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    struct pollfd fd {
      fds[0], POLLIN, 0
    };
    // The time left is tested first because poll takes a negative timeout as no limit.
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) break;
    char c = 0;
    // The number comes byte by byte up to the newline: '9', '9', newline makes display ":99".
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    if (std::isdigit(static_cast<unsigned char>(c))) number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    StopChild(server.process);
    reason = "Xvfb did not report a display";
    return false;
  }
  server.display = ":" + number;
  return true;
}

void StopXvfb(XvfbServer& server) {
  StopChild(server.process);
  server.display.clear();
}

void UsePrivateDisplayWhenNone() {
  // Stopped with the process, as its ChildProcess goes.
  static XvfbServer server;
  // Once DISPLAY is set, by the user or by an earlier call, nothing is started.
  if (getenv("DISPLAY") != nullptr || !server.display.empty()) return;
  std::string reason;
  if (StartXvfb(server, 1280, 1024, 15000, reason)) setenv("DISPLAY", server.display.c_str(), 1);
}
