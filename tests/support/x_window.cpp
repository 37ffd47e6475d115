#include "support/x_window.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/child_process.h"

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
                  {}, "", 30000) == 0 &&
         ReadPpm(path, capture);
}

double WaitForWindowPicture(const XvfbServer& server, const std::string& window,
                            const RgbImage& expected, const std::string& path, int tolerance,
                            int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  double best = 0;
  do {
    RgbImage capture;
    if (CaptureWindow(server, window, path, capture)) {
      const RgbImage shown = SamplePicture(capture, expected.width, expected.height);
      best = std::max(best, MatchingShare(shown, expected, 0, expected.height - 1, tolerance));
      if (best > 0.99) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (std::chrono::steady_clock::now() < deadline);
  return best;
}
