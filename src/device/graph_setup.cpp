// Starting and ending the graphics device, its modes, the pixel shape,
// the pages and the drawing state (colours, line and fill styles).
#include <cmath>
#include <cstdio>

#include "device/graph.h"
#include "device/raster.h"

namespace {

struct ModeSpec {
  int driver, mode;
  int width, height, pageCount, maxColour;
};

// The modes that exist; every other driver and mode is refused.
constexpr ModeSpec kModes[] = {
    {kDriverEga, 1, 640, 350, 2, 15},
    {kDriverVga, 1, 640, 350, 2, 15},
    {kDriverCga, 4, 640, 200, 1, 1},
};

const ModeSpec* FindMode(int driver, int mode) {
  for (const ModeSpec& modeInfo : kModes)
    if (modeInfo.driver == driver && modeInfo.mode == mode) return &modeInfo;
  return nullptr;
}

// The drawing state a freshly started device has.
void ResetDrawingState(Device& device) {
  device.activePage = device.visualPage = 0;
  device.viewport = Viewport{0, 0, device.width - 1, device.height - 1, true};
  UpdateClip(device);
  device.cpX = device.cpY = 0;
  device.colour = device.maxColour;
  device.bkColour = 0;
  device.lineStyle = kSolidLine;
  device.linePattern = 0xFFFF;
  device.fillPattern = kSolidFill;
  device.fillColour = device.maxColour;
  device.font = kDefaultFont;
  device.fontSize = 1;
  device.justifyH = 0;
  device.justifyV = 2;
  device.visualDirty = true;
}

// A page number as the mode has it: a one-page mode acts on page 0 for
// every request, a two-page mode on page 0 for numbers it does not have.
int EffectivePage(const Device& device, int page) {
  return page >= 0 && page < device.pageCount ? page : 0;
}

}  // namespace

void InitGraph(Device& device, int driver, int mode, const std::string& /*path*/) {
  const ModeSpec* modeInfo = FindMode(driver, mode);
  if (modeInfo == nullptr) {
    device.graphResult = kGrInvalidMode;
    return;
  }
  device.driver = driver;
  device.mode = mode;
  device.width = modeInfo->width;
  device.height = modeInfo->height;
  device.pageCount = modeInfo->pageCount;
  device.maxColour = modeInfo->maxColour;
  const size_t pixels = static_cast<size_t>(modeInfo->width) * modeInfo->height;
  for (int page = 0; page < 2; ++page)
    device.pages[page].assign(page < modeInfo->pageCount ? pixels : 0, 0);
  // The pixel's width over its height when the mode fills a 4:3 screen.
  device.aspectX =
      static_cast<int>(std::lround(10000.0 * 4.0 / 3.0 * modeInfo->height / modeInfo->width));
  device.circleRx = device.circleRy = -1;
  ResetDrawingState(device);
  ResetScreenText(device);

  std::string reason;
  if (device.host == nullptr || !device.host->OpenScreen(device, reason)) {
    device.graphResult = kGrNotDetected;
    device.started = false;
    std::fprintf(stderr, "%s\n", reason.empty() ? "No graphics screen" : reason.c_str());
    std::fflush(stderr);
    return;
  }
  device.started = true;
  device.graphResult = kGrOk;
}

bool StartTextScreen(Device& device, std::string& reason) {
  device.driver = device.mode = 0;  // no graphics driver: the text mode itself
  device.width = kTextColumns * kTextCellPixels;
  device.height = kTextRows * kTextCellPixels;
  device.pageCount = 1;
  device.maxColour = 15;
  device.pages[0].assign(static_cast<size_t>(device.width) * device.height, 0);
  device.pages[1].clear();
  device.aspectX =
      static_cast<int>(std::lround(10000.0 * 4.0 / 3.0 * device.height / device.width));
  device.circleRx = device.circleRy = -1;
  ResetDrawingState(device);
  ResetScreenText(device);
  device.textColour = kLightGray;
  device.windowLeft = device.windowTop = 1;
  device.windowRight = kTextColumns;
  device.windowBottom = kTextRows;
  device.textColumn = device.textRow = 1;
  device.started = device.host != nullptr && device.host->OpenScreen(device, reason);
  if (!device.started && reason.empty()) reason = "No screen for the text window";
  return device.started;
}

int GraphResult(Device& device) {
  // Reading the result resets it, as the classic interface does.
  const int result = device.graphResult;
  device.graphResult = kGrOk;
  return result;
}

void CloseGraph(Device& device) {
  if (!device.started) return;
  device.host->CloseScreen(device);
  device.started = false;
  ResetScreenText(device);
}

bool GraphStarted(const Device& device) {
  return device.started;
}

int GetMaxX(Device& device) {
  RequireStarted(device);
  return device.width - 1;
}

int GetMaxY(Device& device) {
  RequireStarted(device);
  return device.height - 1;
}

int GetMaxColor(Device& device) {
  RequireStarted(device);
  return device.maxColour;
}

void GetAspectRatio(Device& device, int& xasp, int& yasp) {
  RequireStarted(device);
  xasp = device.aspectX;
  yasp = 10000;
}

void SetActivePage(Device& device, int page) {
  RequireStarted(device);
  device.activePage = EffectivePage(device, page);
}

void SetVisualPage(Device& device, int page) {
  RequireStarted(device);
  const int shown = EffectivePage(device, page);
  if (shown != device.visualPage) device.visualDirty = true;
  device.visualPage = shown;
  device.host->Present(device);
}

void ShowVisualPage(Device& device) {
  device.host->PresentNow(device);
}

void SetColor(Device& device, int colour) {
  RequireStarted(device);
  device.colour = MapColour(device, colour);
}

int GetColor(Device& device) {
  RequireStarted(device);
  return device.colour;
}

void SetBkColor(Device& device, int colour) {
  RequireStarted(device);
  // Only what pixel value 0 shows as changes; no pixel is rewritten.
  if ((colour & 15) != device.bkColour) device.visualDirty = true;
  device.bkColour = colour & 15;
}

int GetBkColor(Device& device) {
  RequireStarted(device);
  return device.bkColour;
}

void SetLineStyle(Device& device, int style, unsigned pattern, int /*thickness*/) {
  RequireStarted(device);
  // Solid and dotted lines, or the caller's own pattern. Lines are always
  // one pixel wide.
  device.lineStyle = style;
  if (style == kDottedLine)
    device.linePattern = 0xCCCC;
  else if (style == kUserBitLine)
    device.linePattern = pattern & 0xFFFF;
  else
    device.linePattern = 0xFFFF;
}

void SetFillStyle(Device& device, int pattern, int colour) {
  RequireStarted(device);
  device.fillPattern = pattern;
  device.fillColour = MapColour(device, colour);
}
