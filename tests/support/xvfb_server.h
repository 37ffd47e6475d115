// A private X server (Xvfb) for tests and benchmarks that need a real
// window on a machine without a display.
#pragma once

#include <string>

#include "support/child_process.h"

struct XvfbServer {
  ChildProcess process;
  std::string display;  // ":N" once started
};

// Starts Xvfb on a free display number with one screen of the given size
// and depth 24, and waits (at most `timeoutMs`) until it accepts clients.
// False with a reason when it cannot be started.
bool StartXvfb(XvfbServer& server, int width, int height, int timeoutMs, std::string& reason);
void StopXvfb(XvfbServer& server);

// For benchmarks that open a window: when DISPLAY is not set, starts one
// private Xvfb for the rest of the process and sets DISPLAY to it.
void UsePrivateDisplayWhenNone();
