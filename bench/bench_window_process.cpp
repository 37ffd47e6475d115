// The real program in its window on a private X server, as a whole
// process: from its start to the title's key wait (the window mapped and
// the title's first picture in it), and from the key "9" at the menu to the
// process gone. Each iteration starts vdome of this build anew; the times
// are the wall-clock times of those spans, as the X server and the kernel
// see them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/run_folder.h"
#include "support/x_window.h"
#include "support/xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The private server of these benchmarks, started once.
const XvfbServer* Server() {
  static XvfbServer server;
  static bool started = [] {
    std::string reason;
    return StartXvfb(server, 1600, 1200, kWindowEventMs, reason);
  }();
  return started ? &server : nullptr;
}

std::vector<std::string> DisplayEnvironment(const XvfbServer& server) {
  return {"DISPLAY=" + server.display};
}

// True when a row of the window's middle holds a lit pixel: the title has
// been presented (the first picture, before the title is drawn, is black).
bool ShowsSomething(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0) return false;
  for (int y = attributes.height / 8; y < attributes.height; y += attributes.height / 8) {
    XImage* row = XGetImage(display, window, 0, y, attributes.width, 1, AllPlanes, ZPixmap);
    if (row == nullptr) continue;
    bool lit = false;
    for (int x = 0; x < attributes.width && !lit; ++x) lit = (XGetPixel(row, x, 0) & 0xFFFFFF) != 0;
    XDestroyImage(row);
    if (lit) return true;
  }
  return false;
}

// Waits for the first top-level window mapped on `display` after the call
// began to select for it; 0 after `timeoutMs`.
Window WaitForMappedWindow(Display* display, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) return event.xmap.window;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 5);
  }
  return 0;
}

// Start to the title's key wait.
void BM_WindowProcessStartToTitle(benchmark::State& state) {
  const XvfbServer* server = Server();
  if (server == nullptr) {
    state.SkipWithError("no private X server (Xvfb) could be started");
    return;
  }
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  Display* display = XOpenDisplay(server->display.c_str());
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  for (auto _ : state) {
    ChildProcess child;
    const auto start = Clock::now();
    if (!StartChild(child, {BinPath("vdome")}, DisplayEnvironment(*server), "", "",
                    folder.path())) {
      state.SkipWithError("vdome could not be started");
      break;
    }
    const Window window = WaitForMappedWindow(display, kWindowEventMs);
    while (window != 0 && !ShowsSomething(display, window) &&
           Clock::now() - start < std::chrono::milliseconds(kWindowEventMs)) {
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    StopChild(child);
    XSync(display, True);  // the events of the window just gone
  }
  XCloseDisplay(display);
}
BENCHMARK(BM_WindowProcessStartToTitle)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// The key "9" at the menu to the process gone: vdome answers its start-up
// itself (--now), draws the sky with its closing tone and waits at the menu,
// given a generous second and a half more; then "9" comes as a key press to
// its window.
void BM_WindowProcessNineToGone(benchmark::State& state) {
  const XvfbServer* server = Server();
  if (server == nullptr) {
    state.SkipWithError("no private X server (Xvfb) could be started");
    return;
  }
  RunFolder folder(AllDataFiles());
  folder.WriteConfig(ConfigFor('1'));
  Display* display = XOpenDisplay(server->display.c_str());
  constexpr auto kUntilTheMenu = std::chrono::milliseconds(2500);
  for (auto _ : state) {
    ChildProcess child;
    if (!StartChild(child, {BinPath("vdome"), "--now"}, DisplayEnvironment(*server), "", "",
                    folder.path())) {
      state.SkipWithError("vdome could not be started");
      break;
    }
    const std::string id = WaitForXWindow(*server, "Vesper Dome");
    if (id.empty() || !FocusXWindow(*server, id)) {
      state.SkipWithError("vdome's window did not come or take the focus");
      break;
    }
    std::this_thread::sleep_for(kUntilTheMenu);
    const Window window = std::stoul(id);
    XKeyEvent key{};
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display, XK_9);
    const auto start = Clock::now();
    for (int type : {KeyPress, KeyRelease}) {
      key.type = type;
      XSendEvent(display, window, True, KeyPressMask | KeyReleaseMask,
                 reinterpret_cast<XEvent*>(&key));
    }
    XFlush(display);
    int status = 0;
    waitpid(child.pid, &status, 0);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    child.pid = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("vdome did not end with 0 after 9");
      break;
    }
  }
  XCloseDisplay(display);
}
BENCHMARK(BM_WindowProcessNineToGone)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
