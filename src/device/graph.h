// Graphics operations in the manner of the classic PC graphics interface.
//
// Coordinates are pixels, x to the right and y down, relative to the
// current viewport. Colours are palette indices 0-15. Every operation takes
// the device explicitly. A drawing call while the device is not started
// writes "BGI Error: Graphics not initialized (use InitGraph)" on standard
// error and throws ProgramStop{kExitBgiError} (exit code 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Device;

// Drivers and modes that exist.
constexpr int kDriverCga = 1;  // mode 4: 640 × 200, two colours, one page
constexpr int kDriverEga = 3;  // mode 1: 640 × 350, 16 colours, two pages
constexpr int kDriverVga = 9;  // mode 1: 640 × 350, 16 colours, two pages

// GraphResult codes.
constexpr int kGrOk = 0;
constexpr int kGrNotDetected = -2;   // no window could be opened
constexpr int kGrInvalidMode = -10;  // a driver or mode that does not exist

// Starts the device in a driver and mode; `path` (driver and font files) is
// accepted and ignored. On failure GraphResult tells why and the device
// stays not started.
void InitGraph(Device& device, int driver, int mode, const std::string& path);
int GraphResult(Device& device);
void CloseGraph(Device& device);
bool GraphStarted(const Device& device);

int GetMaxX(Device& device);
int GetMaxY(Device& device);
int GetMaxColor(Device& device);
// The pixel shape: xasp / yasp with yasp = 10000 (7292 for 640 × 350,
// 4167 for 640 × 200, the modes being shown at 4:3).
void GetAspectRatio(Device& device, int& xasp, int& yasp);

// Viewport in screen coordinates; clip != 0 clips all drawing to it.
constexpr int kClipOn = 1;
void SetViewPort(Device& device, int x1, int y1, int x2, int y2, int clip);
void WholeScreenViewport(Device& device);  // the whole screen, clipped
void ClearViewPort(Device& device);        // fills with 0, position to (0, 0)
void ClearDevice(Device& device);          // the whole active page, viewport reset

// The sixteen colours of the palette, by their classic names.
enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGray = 7,
  kDarkGray = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

void SetColor(Device& device, int colour);
int GetColor(Device& device);
void SetBkColor(Device& device, int colour);  // pixel value 0 shows as colour
int GetBkColor(Device& device);

// Line styles; `pattern` is read only with kUserBitLine (16 pixels, the
// lowest bit first). Lines are one pixel wide whatever the thickness.
constexpr int kSolidLine = 0;
constexpr int kDottedLine = 1;
constexpr int kUserBitLine = 4;
constexpr int kNormalWidth = 1;
void SetLineStyle(Device& device, int style, unsigned pattern, int thickness);
constexpr int kSolidFill = 1;
void SetFillStyle(Device& device, int pattern, int colour);

void MoveTo(Device& device, int x, int y);
void LineTo(Device& device, int x, int y);  // moves the position
void Line(Device& device, int x1, int y1, int x2, int y2);
void Rectangle(Device& device, int x1, int y1, int x2, int y2);
void Circle(Device& device, int x, int y, int radius);
void PutPixel(Device& device, int x, int y, int colour);
// A figure of pixels around (x, y) in one colour, as PutPixel would set
// each of them: `count` offsets, clipped alike.
struct PixelOffset {
  int8_t dx, dy;
};
void PutPixels(Device& device, int x, int y, const PixelOffset* offsets, int count, int colour);
// Many figures of one table in one colour: figure i is the first
// places[i].pixels of the `tableSize` offsets of `offsets` around
// (places[i].x, places[i].y).
struct FigurePlace {
  int16_t x, y;
  int16_t pixels;
};
void PutFigures(Device& device, const PixelOffset* offsets, int tableSize,
                const FigurePlace* places, int count, int colour);
int GetPixel(Device& device, int x, int y);
void FloodFill(Device& device, int x, int y, int border);
int GetX(Device& device);
int GetY(Device& device);

// Fonts: 0 the 8×8 bitmap font, 1 the stroked triplex font, 2 the small
// stroked font. Direction is always horizontal.
constexpr int kDefaultFont = 0;
constexpr int kTriplexFont = 1;
constexpr int kSmallFont = 2;
constexpr int kHorizontalDirection = 0;
void SetTextStyle(Device& device, int font, int direction, int size);
// Text justification: horizontal left/centre/right, vertical
// bottom/centre/top.
constexpr int kLeftText = 0;
constexpr int kCentreText = 1;
constexpr int kRightText = 2;
constexpr int kBottomText = 0;
constexpr int kTopText = 2;
void SetTextJustify(Device& device, int horizontal, int vertical);
void OutText(Device& device, const std::string& text);  // advances when left-justified
void OutTextXY(Device& device, int x, int y, const std::string& text);
int TextWidth(Device& device, const std::string& text);
int TextHeight(Device& device, const std::string& text);

// Screen images: a caller-owned buffer of ImageSize bytes.
size_t ImageSize(Device& device, int x1, int y1, int x2, int y2);
void GetImage(Device& device, int x1, int y1, int x2, int y2, void* buffer);
constexpr int kCopyPut = 0;
void PutImage(Device& device, int x, int y, const void* buffer, int op);

void SetActivePage(Device& device, int page);
void SetVisualPage(Device& device, int page);
// Shows the visual page on the screen now. The device otherwise shows it
// at its waits and key reads, in the window at most once per refresh of
// the display; this is the cost of one shown frame, as the benchmarks
// measure it.
void ShowVisualPage(Device& device);
