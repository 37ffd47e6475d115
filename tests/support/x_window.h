// Driving a window on the private X server: keys and searches with
// xdotool, pictures of the window with ImageMagick's import, compared with
// the headless device's pictures.
#pragma once

#include <string>
#include <vector>

#include "support/rgb_image.h"
#include "support/xvfb_server.h"

// Runs xdotool with `args` on the server's display, its standard output
// into the file `outputPath`; the exit code as RunChild gives it (-1 when
// it overran `timeoutMs` and was killed).
int RunXDoTool(const XvfbServer& server, const std::vector<std::string>& args,
               const std::string& outputPath, int timeoutMs);

// Captures the window `window` (an X window id as xdotool prints it) into
// the PPM file `path` and reads it; false when either step fails.
bool CaptureWindow(const XvfbServer& server, const std::string& window, const std::string& path,
                   RgbImage& capture);

// Captures the window every 200 ms until its 4:3 picture, sampled to the
// size of `expected`, matches it in more than 99 % of the pixels (each
// channel within `tolerance`), or until `timeoutMs` has passed; the best
// share of matching pixels seen. Captures go to the PPM file `path`.
double WaitForWindowPicture(const XvfbServer& server, const std::string& window,
                            const RgbImage& expected, const std::string& path, int tolerance,
                            int timeoutMs);

// The same on the lit pixels (LitMatchingShare), for a sky: the best share
// seen, with the sampled capture that gave it in `shown` when that is not
// null (to be compared with other pictures afterwards).
double WaitForWindowLitPicture(const XvfbServer& server, const std::string& window,
                               const RgbImage& expected, const std::string& path, int tolerance,
                               int timeoutMs, RgbImage* shown = nullptr);
