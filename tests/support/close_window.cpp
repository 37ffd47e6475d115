#include "support/close_window.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "support/x_window.h"

bool CloseXWindow(const std::string& display, const std::string& windowId) {
  Display* x = OpenXDisplay(display);
  if (x == nullptr) return false;
  const Window window = std::strtoul(windowId.c_str(), nullptr, 10);
  // A window that has gone cannot be asked to close.
  XWindowAttributes attributes{};
  const bool there = XGetWindowAttributes(x, window, &attributes) != 0;
  if (there) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
  }
  XCloseDisplay(x);
  return there;
}
