// vdome-testcard: the device's test card. It shows every colour, the three
// fonts and the drawing primitives, and echoes the keys it receives (on the
// card and as "key CODE" lines on standard output); Escape ends it.
//
//   vdome-testcard                          in the window
//   vdome-testcard --headless SCRIPT OUTDIR on the headless device, keys
//                                           from the key-script file SCRIPT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"

namespace {

// The card is laid out for the 640 × 350 modes.
constexpr int kKeysShown = 16;
// Rows of the frame that DrawCard draws once; DrawKeys repaints only the area inside it, one pixel
// in from each side.
constexpr int kKeyBoxTop = 246;
constexpr int kKeyBoxBottom = 326;

// Draws the colour swatches in a row, each with its number centred below. Swatches are 34 pixels
// wide and start every 38, so colour 0 begins at x = 16 and colour 15 ends at 620, inside the 640
// columns. The labels use whatever font is current, which DrawFonts leaves as the 8x8 one.
void DrawColours(Device& device) {
  for (int c = kBlack; c <= kWhite; ++c) {
    const int x = 16 + c * 38;
    // A filled swatch: its outline in the colour, then a fill up to it.
    SetColor(device, c == kBlack ? kDarkGray : c);
    // Black gets a dark grey outline, since a black one would not show on the black background.
    Rectangle(device, x, 40, x + 34, 66);
    SetFillStyle(device, kSolidFill, c);
    // The last argument is the colour at which the fill stops, so it must match the outline just
    // drawn; with another colour the fill would run out over the card. The start point is the
    // middle of the swatch.
    FloodFill(device, x + 17, 53, c == kBlack ? kDarkGray : c);
    SetColor(device, kWhite);
    SetTextJustify(device, kCentreText, kTopText);
    OutTextXY(device, x + 17, 70, std::to_string(c));
  }
  // Puts back left alignment, which the line of text at the foot of the card in DrawCard relies
  // on.
  SetTextJustify(device, kLeftText, kTopText);
}

void DrawFonts(Device& device) {
  SetTextStyle(device, kTriplexFont, kHorizontalDirection, 4);
  SetTextJustify(device, kCentreText, kTopText);
  SetColor(device, kYellow);
  OutTextXY(device, 320, 0, "Vesper Dome");

  SetColor(device, kWhite);
  SetTextStyle(device, kDefaultFont, kHorizontalDirection, 1);
  SetTextJustify(device, kLeftText, kTopText);
  OutTextXY(device, 16, 90, "8x8 font: The quick brown fox 0123456789");
  std::string arrows = "arrows ";
  // Codes 24 to 27 are the up, down, right and left arrows in the PC character set, so they test
  // glyphs below the space character.
  for (char c = 24; c <= 27; ++c) arrows += c;
  OutTextXY(device, 16, 102, arrows);
  SetTextStyle(device, kDefaultFont, kHorizontalDirection, 2);
  OutTextXY(device, 16, 114, "Size 2");

  int y = 136;
  for (int size = 4; size <= 6; ++size) {
    SetTextStyle(device, kSmallFont, kHorizontalDirection, size);
    MoveTo(device, 16, y);
    // OutText writes at the current position and moves it on, so the second call continues the
    // line; this shows that the position advances by the width of the text.
    OutText(device, "Small font ");
    OutText(device, "size " + std::to_string(size));
    // The height is measured while this size is still selected, so each line is spaced by its own
    // font and the Triplex line below starts clear of the last one.
    y += TextHeight(device, "H") + 6;
  }
  SetTextStyle(device, kTriplexFont, kHorizontalDirection, 2);
  OutTextXY(device, 16, y, "Triplex size 2");
  // DrawColours and the last line of DrawCard set no font of their own and depend on this one.
  SetTextStyle(device, kDefaultFont, kHorizontalDirection, 1);
}

void DrawPrimitives(Device& device) {
  // A fan of lines in every colour from one corner.
  for (int i = 0; i < 15; ++i) {
    // Runs from blue to white, 15 colours, leaving out black, which would not show.
    SetColor(device, kBlue + i);
    Line(device, 400, 90, 400 + i * 8, 150);
  }
  SetColor(device, kWhite);
  // A dotted line under a solid one.
  Line(device, 400, 160, 520, 160);
  SetLineStyle(device, kDottedLine, 0, kNormalWidth);
  Line(device, 400, 166, 520, 166);
  // The line style stays in force until changed; without this the rectangles below would be dotted
  // as well.
  SetLineStyle(device, kSolidLine, 0xFFFF, kNormalWidth);
  // Nested rectangles drawn with MoveTo and LineTo and Rectangle.
  SetColor(device, kLightGreen);
  MoveTo(device, 400, 176);
  LineTo(device, 520, 176);
  LineTo(device, 520, 236);
  LineTo(device, 400, 236);
  // Returns to the starting corner; LineTo does not close a figure by itself.
  LineTo(device, 400, 176);
  SetColor(device, kLightCyan);
  Rectangle(device, 410, 186, 510, 226);
  // Concentric circles; the inner one filled.
  SetColor(device, kWhite);
  for (int r = 10; r <= 40; r += 10) Circle(device, 580, 140, r);
  SetFillStyle(device, kSolidFill, kLightRed);
  // Starts at the common centre and stops at the first white circle, radius 10, so the circles
  // have to be drawn before the fill.
  FloodFill(device, 580, 140, kWhite);
  // A field of single pixels in a fixed pattern.
  for (int i = 0; i < 120; ++i) {
    // The remainders keep x in 540 … 629 and y in 190 … 235. For i = 1 the point is (577, 197),
    // for i = 3 it is (561, 211). The steps share no factor with 90 and 46, so the 120 points are
    // all different, and each run draws the same ones.
    const int x = 540 + (i * 37) % 90;
    const int y = 190 + (i * 53) % 46;
    PutPixel(device, x, y, kBlue + i % 15);
  }
  SetColor(device, kWhite);
}

// Pads with spaces on the left and never shortens: "27" at width 4 becomes two spaces and 27,
// while longer text comes back whole.
std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The last keys as codes and, under them, as characters.
void DrawKeys(Device& device, const std::vector<int>& keys) {
  // Coordinates after this count from the viewport's corner, so (8, 6) is screen point (17, 253).
  // The clearing that follows therefore removes the old keys and leaves the frame standing.
  SetViewPort(device, 9, kKeyBoxTop + 1, 630, kKeyBoxBottom - 1, kClipOn);
  ClearViewPort(device);
  SetColor(device, kWhite);
  SetTextStyle(device, kDefaultFont, kHorizontalDirection, 1);
  SetTextJustify(device, kLeftText, kTopText);
  OutTextXY(device, 8, 6, "Keys received: " + std::to_string(keys.size()) + "   (Esc ends)");
  std::string codes = "code", characters = "char";
  // With 20 keys the list starts at index 4 and shows the last 16. The size is tested first
  // because the subtraction is unsigned and would wrap for a shorter list.
  const size_t first = keys.size() > kKeysShown ? keys.size() - kKeysShown : 0;
  for (size_t i = first; i < keys.size(); ++i) {
    const int key = keys[i];
    codes += PadLeft(std::to_string(key), 4);
    // A key without a printable character gives four spaces, so each character stays under its
    // code.
    characters += PadLeft(key >= 32 && key < 127 ? std::string(1, static_cast<char>(key)) : "", 4);
  }
  SetColor(device, kYellow);
  OutTextXY(device, 8, 30, codes);
  OutTextXY(device, 8, 46, characters);
  SetColor(device, kWhite);
  WholeScreenViewport(device);
}

// DrawFonts must come before DrawColours, because it selects the font the colour numbers are
// written in.
void DrawCard(Device& device) {
  SetBkColor(device, kBlack);
  ClearDevice(device);
  DrawFonts(device);
  DrawColours(device);
  DrawPrimitives(device);
  SetColor(device, kLightGray);
  Rectangle(device, 8, kKeyBoxTop, 631, kKeyBoxBottom);
  SetColor(device, kWhite);
  OutTextXY(device, 16, 334, "PrintScreen or Ctrl+F5 saves a picture, Alt+Enter full screen");
}

int RunTestCard(Device& device) {
  // Mode 1 of the VGA driver is 640 × 350, the size the fixed coordinates of the card assume.
  InitGraph(device, kDriverVga, 1, "");
  DrawCard(device);
  std::vector<int> keys;
  DrawKeys(device, keys);
  for (;;) {
    const int key = ReadKey(device);
    keys.push_back(key);
    // Printed before the test for Escape, so the ending key is reported too, and flushed so that a
    // program reading the output sees each key at once.
    std::printf("key %d\n", key);
    std::fflush(stdout);
    if (key == kKeyEscape) break;
    DrawKeys(device, keys);
  }
  CloseGraph(device);
  return kExitNormal;
}

struct TestCardOptions {
  int headlessGiven = 0;  // the card takes one --headless at most
  std::string script, outDir;
};

void SetHeadless(TestCardOptions& options, const char* const* values) {
  ++options.headlessGiven;
  options.script = values[0];
  options.outDir = values[1];
}

// clang-format off
constexpr CommandLineOption<TestCardOptions> kOptions[] = {
    {"--headless", 2, "SCRIPT OUTDIR", "", SetHeadless,
     "on the headless device instead, with the keys\n"
     "of the key-script file SCRIPT, its snapshots\n"
     "written into OUTDIR\n"},
};
// clang-format on

// Any wrong use of the card's own command line: the usage alone, and the
// headless runner's code for it.
int RefuseWithUsage(const ProgramUsage& usage, const std::string&) {
  std::fputs(usage.usage.c_str(), stderr);
  return kExitUsage;
}

const ProgramUsage kCommandLine = DescribeProgram(
    {.name = "vdome-testcard",
     .synopsis = nullptr,
     .help = "\n"
             "Shows the graphics device's test card in the window: every colour, the\n"
             "three fonts, the drawing primitives, and the keys received (on the card\n"
             "and as \"key CODE\" lines on standard output). Escape ends it.\n",
     .helpAfterOptions = "\n"
                         "Exit code: 0 after Escape or when the window was closed; 1 without a\n"
                         "display; 2 when SCRIPT cannot be read, or for an unknown option; 64\n"
                         "for another wrong command line; 65, 73 and 86 as vdome-headless.\n",
     .optionColumn = 28,
     .refuse = RefuseWithUsage},
    kOptions);

// Binary mode keeps the bytes as they are. An empty file counts as read and gives an empty text;
// false means only that the file could not be opened.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TestCardOptions options;
  std::vector<std::string> arguments;
  const int answered = ParseCommandLine(argc, argv, kCommandLine, kOptions, options, &arguments);
  if (answered != kProgramGoesOn) return answered;
  if (!arguments.empty() || options.headlessGiven > 1) return RefuseWithUsage(kCommandLine, "");
  try {
    DevicePtr device;
    if (options.headlessGiven == 1) {
      std::string script;
      if (!ReadWholeFile(options.script, script)) {
        StopWithRuntimeError(kIoFileNotFound, options.script);
      }
      device = CreateHeadlessDevice(script, options.outDir);
    } else {
      device = CreateWindowDevice();
    }
    return RunTestCard(*device);
  } catch (const ProgramStop& stop) {
    std::fflush(stdout);
    if (!stop.message.empty()) std::fprintf(stderr, "%s\n", stop.message.c_str());
    return stop.exitCode;
  }
}
