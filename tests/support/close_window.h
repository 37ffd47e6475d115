// Asks an X window to close, as a window manager's close button does.
#pragma once

#include <string>

// Sends WM_DELETE_WINDOW to the window (its id in decimal, as xdotool
// prints it) on `display`. False when the display cannot be opened or
// the window has gone.
bool CloseXWindow(const std::string& display, const std::string& windowId);
