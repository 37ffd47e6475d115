// Driving a window on the private X server: finding it, its focus, keys
// with xdotool, pictures of the window with ImageMagick's import, compared
// with the headless device's pictures.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/rgb_image.h"
#include "support/xvfb_server.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests' names

// The bound of a wait for an event of a real window (it appears, takes the
// focus, shows a picture, its program ends), in ms: ten times what a
// loaded machine takes. A wait ends as soon as its event comes, so the
// bound costs nothing when all is well.
constexpr int kWindowEventMs = 60000;

// Opens the display (":N") for Xlib, a request about a window that has
// gone failing by its result instead of ending the process; null when it
// cannot be opened. XCloseDisplay closes it.
_XDisplay* OpenXDisplay(const std::string& display);

// Waits up to `timeoutMs` for a viewable top-level window whose name (as
// the window sets it, UTF-8) matches `namePattern` (an ECMAScript regular
// expression searched in the name); its id in decimal, as xdotool prints
// it, or "" when none came. A window that goes while it is looked at is
// passed over, and the windows are looked at again.
std::string WaitForXWindow(const XvfbServer& server, const std::string& namePattern,
                           int timeoutMs = kWindowEventMs);

// The window's name, "" when it has none or has gone.
std::string XWindowName(const XvfbServer& server, const std::string& window);
// The window's property `property` as bytes when it is of type `type`
// ("UTF8_STRING", "STRING") and 8-bit, as xprop reads it; "" otherwise.
std::string XWindowProperty(const XvfbServer& server, const std::string& window,
                            const std::string& property, const std::string& type);

// Moves the pointer into the window and gives it the keyboard focus (no
// window manager runs: nothing else does), then waits up to `timeoutMs`
// until the server says the focus is there. False when it never was.
bool FocusXWindow(const XvfbServer& server, const std::string& window,
                  int timeoutMs = kWindowEventMs);

// Every top-level window mapped on the display from the watch's start on,
// and those of them destroyed since: started before a program, it tells
// whether the window the program shows is the one that stays. It must go
// before the server stops (Xlib ends a process whose display is lost).
class XWindowWatch {
 public:
  explicit XWindowWatch(const XvfbServer& server);
  ~XWindowWatch();
  XWindowWatch(const XWindowWatch&) = delete;
  XWindowWatch& operator=(const XWindowWatch&) = delete;

  // False when the display could not be opened.
  bool watching() const { return display_ != nullptr; }
  // The ids (decimal) of the windows mapped until now, and of those gone.
  std::set<std::string> Mapped();
  std::set<std::string> Destroyed();

 private:
  void Read();
  _XDisplay* display_ = nullptr;
  std::set<std::string> mapped_, destroyed_;
};

// Runs xdotool with `args` on the server's display, its standard output
// into the file `outputPath`; the exit code as RunChild gives it (-1 when
// it overran `timeoutMs` and was killed).
int RunXDoTool(const XvfbServer& server, const std::vector<std::string>& args,
               const std::string& outputPath, int timeoutMs = kWindowEventMs);

// Captures the window `window` (an X window id as xdotool prints it) into
// the PPM file `path` and reads it; false when either step fails.
bool CaptureWindow(const XvfbServer& server, const std::string& window, const std::string& path,
                   RgbImage& capture);

// Captures the window every 200 ms until `shows` is true of a capture, or
// until `timeoutMs` has passed; whether it was, with the last capture in
// `last` (when not null). Captures go to the PPM file `path`.
bool WaitForCapture(const XvfbServer& server, const std::string& window, const std::string& path,
                    int timeoutMs, const std::function<bool(const RgbImage&)>& shows,
                    RgbImage* last = nullptr);

// Captures the window until its 4:3 picture, sampled to the size of
// `expected`, matches it in more than 99 % of the pixels (each channel
// within `tolerance`), or until `timeoutMs` has passed; the best share of
// matching pixels seen, with the sampled capture that gave it in `shown`
// when that is not null. Captures go to the PPM file `path`.
double WaitForWindowPicture(const XvfbServer& server, const std::string& window,
                            const RgbImage& expected, const std::string& path, int tolerance,
                            int timeoutMs, RgbImage* shown = nullptr);

// The same on the lit pixels (LitMatchingShare), for a sky: the best share
// seen, with the sampled capture that gave it in `shown` when that is not
// null (to be compared with other pictures afterwards).
double WaitForWindowLitPicture(const XvfbServer& server, const std::string& window,
                               const RgbImage& expected, const std::string& path, int tolerance,
                               int timeoutMs, RgbImage* shown = nullptr);
