// The real program in its window on a private X server, as a whole
// process: from its start to the title's key wait (the window mapped and
// the title's first picture in it), from the key "9" at the menu to the
// process gone, and its peak memory through every screen. Each iteration starts vdome of this build
// anew; the times are the wall-clock times of those spans, as the X server and the kernel see them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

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

// The private X server, or none with the benchmark skipped.
const XvfbServer* ServerOrSkip(benchmark::State& state) {
  const XvfbServer* server = Server();
  if (server == nullptr) state.SkipWithError("no private X server (Xvfb) could be started");
  return server;
}

// Start to the title's key wait.
void BM_WindowProcessStartToTitle(benchmark::State& state) {
  const XvfbServer* server = ServerOrSkip(state);
  if (server == nullptr) return;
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

// Starts vdome with `arguments` in `folder`, gives it `untilTheMenu` to
// reach the menu's key wait, sends "9" to its window as a key press and
// waits for its end: the time from the key to the process gone, and the
// process's peak memory in MiB. False with a reason in `error`.
bool NineToGone(const XvfbServer& server, Display* display, const RunFolder& folder,
                const std::vector<std::string>& arguments, std::chrono::milliseconds untilTheMenu,
                double& seconds, double& peakMiB, std::string& error) {
  ChildProcess child;
  std::vector<std::string> argv{BinPath("vdome")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (!StartChild(child, argv, DisplayEnvironment(server), "", "", folder.path())) {
    error = "vdome could not be started";
    return false;
  }
  const std::string id = WaitForXWindow(server, "Vesper Dome");
  if (id.empty() || !FocusXWindow(server, id)) {
    error = "vdome's window did not come or take the focus";
    return false;
  }
  std::this_thread::sleep_for(untilTheMenu);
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
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  seconds = std::chrono::duration<double>(Clock::now() - start).count();
  child.pid = -1;
  constexpr double kKibPerMib = 1024;
  peakMiB = usage.ru_maxrss / kKibPerMib;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "vdome did not end with 0 after 9";
    return false;
  }
  return true;
}

// The key "9" at the menu to the process gone: vdome answers its start-up
// itself (--now), draws the sky with its closing tone and waits at the
// menu, given a generous two and a half seconds for it.
void BM_WindowProcessNineToGone(benchmark::State& state) {
  const XvfbServer* server = ServerOrSkip(state);
  if (server == nullptr) return;
  RunFolder folder(AllDataFiles());
  folder.WriteConfig(ConfigFor('1'));
  Display* display = XOpenDisplay(server->display.c_str());
  for (auto _ : state) {
    double seconds = 0, peak = 0;
    std::string error;
    if (!NineToGone(*server, display, folder, {"--now"}, std::chrono::milliseconds(2500), seconds,
                    peak, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  XCloseDisplay(display);
}
BENCHMARK(BM_WindowProcessNineToGone)
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

// Every screen of the menu once (the walk of the window's whole-program
// test, typed by --keys), then "9": the process's peak memory in the
// counter peak_MiB (the time is that of the key 9 to the end again).
void BM_WindowProcessAllScreensPeak(benchmark::State& state) {
  const XvfbServer* server = ServerOrSkip(state);
  if (server == nullptr) return;
  RunFolder folder(AllDataFiles());
  folder.WriteConfig(ConfigFor('1'));
  Display* display = XOpenDisplay(server->display.c_str());
  const std::string walk =
      "x1121989{Enter}2{Enter}28{Enter}20.45{Enter}1{Esc}2291990{Enter}3{Esc}5{Esc}7x"
      "48{Enter}{F1}{Esc}6{Left}{Up}{Esc}";
  double largest = 0;
  for (auto _ : state) {
    double seconds = 0, peak = 0;
    std::string error;
    if (!NineToGone(*server, display, folder, {"--keys", walk}, std::chrono::milliseconds(6000),
                    seconds, peak, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(seconds);
    largest = std::max(largest, peak);
  }
  state.counters["peak_MiB"] = largest;
  XCloseDisplay(display);
}
BENCHMARK(BM_WindowProcessAllScreensPeak)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
