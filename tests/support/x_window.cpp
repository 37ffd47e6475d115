/*
 * Runs external X tools against a private server and measures how close a window comes to an
 * expected picture. CaptureWindow goes through a PPM file, and WaitForShare repeats it until the
 * picture is near enough or the time is up. The two public waits differ in the comparison they
 * hand to that loop and in whether the best sample goes back to the caller.
 */
#include "support/x_window.h"

#include <chrono>
#include <thread>
#include <utility>

#include "support/child_process.h"

int RunXDoTool(const XvfbServer& server, const std::vector<std::string>& args,
               const std::string& outputPath, int timeoutMs) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild(argv, {"DISPLAY=" + server.display}, outputPath, timeoutMs);
}

bool CaptureWindow(const XvfbServer& server, const std::string& window, const std::string& path,
                   RgbImage& capture) {
  // The file is read only after import has exited with 0, so a picture left at this path by an
  // earlier capture is not taken for a new one.
  return RunChild({"import", "-display", server.display, "-window", window, "-depth", "8",
                   "ppm:" + path},
                  {}, "", 30000) == 0 &&
         ReadPpm(path, capture);
}

namespace {

// Captures the window every 200 ms until `share` of its 4:3 picture,
// sampled to the size of `expected`, exceeds 99 % or `timeoutMs` has
// passed; the best share seen, and its sampled capture in `shown`.
template <typename Share>
double WaitForShare(const XvfbServer& server, const std::string& window, const RgbImage& expected,
                    const std::string& path, int timeoutMs, Share share, RgbImage* shown) {
  constexpr double kEnough = 0.99;
  constexpr auto kBetweenCaptures = std::chrono::milliseconds(200);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  double best = 0;
  bool captured = false;
  // The deadline is tested after the body, so even a timeout of 0 gets one capture.
  do {
    RgbImage capture;
    if (CaptureWindow(server, window, path, capture)) {
      RgbImage sampled = SamplePicture(capture, expected.width, expected.height);
      const double now = share(sampled, expected);
      // The first capture is kept whatever its share, so `shown` is filled even at a share of 0.
      if (!captured || now > best) {
        best = now;
        captured = true;
        if (shown != nullptr) *shown = std::move(sampled);
      }
      if (best > kEnough) break;
    }
    std::this_thread::sleep_for(kBetweenCaptures);
  } while (std::chrono::steady_clock::now() < deadline);
  // This is 0 too when no capture succeeded, and `shown` is then untouched.
  return best;
}

}  // namespace

double WaitForWindowPicture(const XvfbServer& server, const std::string& window,
                            const RgbImage& expected, const std::string& path, int tolerance,
                            int timeoutMs) {
  return WaitForShare(
      server, window, expected, path, timeoutMs,
      [tolerance](const RgbImage& shown, const RgbImage& wanted) {
        return MatchingShare(shown, wanted, 0, wanted.height - 1, tolerance);
      },
      nullptr);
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
