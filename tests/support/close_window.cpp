#include "support/close_window.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool CloseXWindow(const std::string& display, const std::string& windowId) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  const Window window = std::strtoul(windowId.c_str(), nullptr, 10);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, window, False, NoEventMask, &event);
  XFlush(x);
  XCloseDisplay(x);
  return true;
}
