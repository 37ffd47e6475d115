#include "support/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>
#include <utility>

#include "support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Between two looks at the windows or the focus.
constexpr auto kBetweenLooks = std::chrono::milliseconds(50);
// Between two captures of a window.
constexpr auto kBetweenCaptures = std::chrono::milliseconds(200);

// A window may go between the moment it is listed and the moment it is
// asked about (a program that makes a window of another kind destroys the
// first): the request then fails, and is seen as failed by its result,
// instead of ending the test as Xlib's own handler would.
int PassOverXError(Display*, XErrorEvent*) {
  return 0;
}

Display* OpenDisplay(const XvfbServer& server) {
  XSetErrorHandler(PassOverXError);
  return XOpenDisplay(server.display.c_str());
}

Window WindowOf(const std::string& id) {
  return std::strtoul(id.c_str(), nullptr, 10);
}

// The window's _NET_WM_NAME (UTF-8), or else its WM_NAME; "" when it has
// neither or has gone.
std::string NameOf(Display* x, Window window) {
  const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(x, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && type == utf8 && format == 8) {
    name.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (!name.empty()) return name;
  char* plain = nullptr;
  if (XFetchName(x, window, &plain) != 0 && plain != nullptr) {
    name = plain;
    XFree(plain);
  }
  return name;
}

// The first viewable child of the root whose name matches `pattern`; 0
// when there is none now.
Window FindViewable(Display* x, const std::regex& pattern) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, children[i], &attributes) == 0) continue;  // gone meanwhile
    if (attributes.map_state != IsViewable) continue;
    if (std::regex_search(NameOf(x, children[i]), pattern)) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

Display* OpenXDisplay(const std::string& display) {
  XSetErrorHandler(PassOverXError);
  return XOpenDisplay(display.c_str());
}

std::string WaitForXWindow(const XvfbServer& server, const std::string& namePattern,
                           int timeoutMs) {
  Display* x = OpenDisplay(server);
  if (x == nullptr) return "";
  const std::regex pattern(namePattern);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  Window found = 0;
  for (;;) {
    found = FindViewable(x, pattern);
    if (found != 0 || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(kBetweenLooks);
  }
  XCloseDisplay(x);
  return found == 0 ? "" : std::to_string(found);
}

std::string XWindowName(const XvfbServer& server, const std::string& window) {
  Display* x = OpenDisplay(server);
  if (x == nullptr) return "";
  const std::string name = NameOf(x, WindowOf(window));
  XCloseDisplay(x);
  return name;
}

std::string XWindowProperty(const XvfbServer& server, const std::string& window,
                            const std::string& property, const std::string& type) {
  Display* x = OpenDisplay(server);
  if (x == nullptr) return "";
  const Atom wanted = XInternAtom(x, type.c_str(), False);
  Atom got = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string value;
  constexpr long kLongWords = 4096;  // 16 kB: any title
  if (XGetWindowProperty(x, WindowOf(window), XInternAtom(x, property.c_str(), False), 0,
                         kLongWords, False, wanted, &got, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && got == wanted && format == 8) {
    value.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(x);
  return value;
}

bool FocusXWindow(const XvfbServer& server, const std::string& window, int timeoutMs) {
  Display* x = OpenDisplay(server);
  if (x == nullptr) return false;
  const Window target = WindowOf(window);
  // The pointer well inside the window: should the focus ever fall back to
  // the pointer's window, it is still this one.
  constexpr int kPointerX = 200, kPointerY = 200;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool focused = false;
  for (;;) {
    XWarpPointer(x, None, target, 0, 0, 0, 0, kPointerX, kPointerY);
    XSetInputFocus(x, target, RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    focused = focus == target;
    if (focused || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(kBetweenLooks);
  }
  XCloseDisplay(x);
  return focused;
}

XWindowWatch::XWindowWatch(const XvfbServer& server) : display_(OpenDisplay(server)) {
  if (display_ == nullptr) return;
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // Selected on the server before the constructor returns, so no window
  // made afterwards is missed.
  XSync(display_, False);
}

XWindowWatch::~XWindowWatch() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

void XWindowWatch::Read() {
  if (display_ == nullptr) return;
  // Every event the server sent until now is then in the queue.
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == MapNotify) mapped_.insert(std::to_string(event.xmap.window));
    if (event.type == DestroyNotify) {
      const std::string id = std::to_string(event.xdestroywindow.window);
      if (mapped_.count(id) != 0) destroyed_.insert(id);
    }
  }
}

std::set<std::string> XWindowWatch::Mapped() {
  Read();
  return mapped_;
}

std::set<std::string> XWindowWatch::Destroyed() {
  Read();
  return destroyed_;
}

int RunXDoTool(const XvfbServer& server, const std::vector<std::string>& args,
               const std::string& outputPath, int timeoutMs) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild(argv, {"DISPLAY=" + server.display}, outputPath, timeoutMs);
}

bool CaptureWindow(const XvfbServer& server, const std::string& window, const std::string& path,
                   RgbImage& capture) {
  return RunChild({"import", "-display", server.display, "-window", window, "-depth", "8",
                   "ppm:" + path},
                  {}, "", kWindowEventMs) == 0 &&
         ReadPpm(path, capture);
}

bool WaitForCapture(const XvfbServer& server, const std::string& window, const std::string& path,
                    int timeoutMs, const std::function<bool(const RgbImage&)>& shows,
                    RgbImage* last) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    RgbImage capture;
    const bool captured = CaptureWindow(server, window, path, capture);
    const bool shown = captured && shows(capture);
    if (captured && last != nullptr) *last = std::move(capture);
    if (shown) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kBetweenCaptures);
  }
}

namespace {

// Captures the window until `share` of its 4:3 picture, sampled to the
// size of `expected`, exceeds 99 % or `timeoutMs` has passed; the best
// share seen, and its sampled capture in `shown`.
template <typename Share>
double WaitForShare(const XvfbServer& server, const std::string& window, const RgbImage& expected,
                    const std::string& path, int timeoutMs, Share share, RgbImage* shown) {
  constexpr double kEnough = 0.99;
  double best = 0;
  bool captured = false;
  WaitForCapture(server, window, path, timeoutMs, [&](const RgbImage& capture) {
    RgbImage sampled = SamplePicture(capture, expected.width, expected.height);
    const double now = share(sampled, expected);
    if (!captured || now > best) {
      best = now;
      captured = true;
      if (shown != nullptr) *shown = std::move(sampled);
    }
    return best > kEnough;
  });
  return best;
}

}  // namespace

double WaitForWindowPicture(const XvfbServer& server, const std::string& window,
                            const RgbImage& expected, const std::string& path, int tolerance,
                            int timeoutMs, RgbImage* shown) {
  return WaitForShare(
      server, window, expected, path, timeoutMs,
      [tolerance](const RgbImage& picture, const RgbImage& wanted) {
        return MatchingShare(picture, wanted, 0, wanted.height - 1, tolerance);
      },
      shown);
}

double WaitForWindowLitPicture(const XvfbServer& server, const std::string& window,
                               const RgbImage& expected, const std::string& path, int tolerance,
                               int timeoutMs, RgbImage* shown) {
  return WaitForShare(
      server, window, expected, path, timeoutMs,
      [tolerance](const RgbImage& picture, const RgbImage& wanted) {
        return LitMatchingShare(picture, wanted, tolerance);
      },
      shown);
}
