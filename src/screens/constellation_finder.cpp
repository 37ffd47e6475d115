#include "screens/constellation_finder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"
#include "device/screen_text.h"
#include "screens/constellation_files.h"
#include "screens/dialog_box.h"
#include "sky/projection.h"
#include "sky/sky_description.h"
#include "sky/sky_drawing.h"
#include "state/observing_state.h"

namespace {

const char* const kNamesFile = "vdome.cnm";
const char* const kListTitle = "CONSTELLATIONS VISIBLE: ";
const char* const kPrompt = "SELECT BY NUMBER: ";
const char* const kNoData = "NO DATA - SELECT ANOTHER: ";
// The names start at this tab stop from the left margin of the box.
const char* const kNameTabStop = "15.  ";
// Gap in pixels between the label's text and its frame.
constexpr int kLabelMargin = 5;
constexpr int kLabelTone = 500;  // Hz, for kLabelToneMs
constexpr int kLabelToneMs = 500;
constexpr int kNoDataMs = 600;

// Empties a buffer of saved pixels and keeps its memory: the halves of
// the screen are some 220 KB, which given back to the system at every
// use of the finder came back as fresh pages, each zeroed and mapped
// again on the next.
void Release(std::vector<unsigned char>& buffer) {
  buffer.clear();
}

// The sky without the menu bar and without any outline, as saved on entry.
void RestoreHalves(ObservingState& state, Device& device) {
  WholeScreenViewport(device);
  PutImage(device, 0, 0, state.upperHalfImage.data(), kCopyPut);
  PutImage(device, 0, state.screenMaxY / 2, state.lowerHalfImage.data(), kCopyPut);
}

// Thousandths of a radian as stored in the files, to radians.
Real48 Radians(int16_t milliradians) {
  return Real48(milliradians) / 1000_r;
}

// The entry loop: one or two characters echoed at (entryX, entryY), the
// rest up to Enter ignored, refused with the flash on messageY until the
// number is one of the list. Returns 0 for Escape as the first key.
int ReadSelection(ObservingState& state, Device& device, int entryX, int entryY, int messageY) {
  for (;;) {
    const int first = ReadKey(device);
    if (first == kKeyEscape) return 0;
    std::string entry(1, static_cast<char>(first));
    OutTextXY(device, entryX, entryY, entry);
    const int second = ReadKey(device);
    if (second != kKeyEnter) {
      entry.push_back(static_cast<char>(second));
      OutTextXY(device, entryX, entryY, entry);
      while (ReadKey(device) != kKeyEnter) {
      }
    }
    const int number = EntryNumber(entry);
    if (number >= 1 && number <= state.constellationsListed) return number;
    FlashInputError(state, device, messageY, entryX, entryY, entry);
  }
}

// The framed label with the name up to its first blank, centred near the
// bottom of the screen, the tone, and the keys while it shows: F1 (or ';',
// the same code) takes it away and puts it back. Returns the first other
// key, its scan code for a key without a character.
int ShowNameLabel(ObservingState& state, Device& device, const std::string& name) {
  const std::string label = name.substr(0, name.find(' '));
  const int w = TextWidth(device, label);
  const int h = TextHeight(device, label);
  const int x1 = state.screenMaxX / 2 - w / 2 - kLabelMargin;
  const int y1 = state.screenMaxY - 4 * h - kLabelMargin;
  const int x2 = state.screenMaxX / 2 + w / 2 + kLabelMargin;
  const int y2 = state.screenMaxY - 2 * h + kLabelMargin;
  const size_t size = ImageSize(device, x1, y1, x2, y2);
  state.labelBackground.assign(size, 0);
  state.labelImage.assign(size, 0);

  // In the box's own coordinates; the frame is dotted like the outline.
  SetViewPort(device, x1, y1, x2, y2, kClipOn);
  GetImage(device, 0, 0, x2 - x1, y2 - y1, state.labelBackground.data());
  ClearViewPort(device);
  Rectangle(device, 0, 0, x2 - x1, y2 - y1);
  SetTextJustify(device, kCentreText, kCentreText);
  OutTextXY(device, (x2 - x1) / 2, (y2 - y1) / 2, label);
  GetImage(device, 0, 0, x2 - x1, y2 - y1, state.labelImage.data());
  Sound(device, kLabelTone);
  Delay(device, kLabelToneMs);
  NoSound(device);

  int presses = 0;
  int key = 0;
  do {
    ++presses;
    key = ReadKeyCode(device);
    const std::vector<unsigned char>& shown =
        presses % 2 == 0 ? state.labelImage : state.labelBackground;
    PutImage(device, 0, 0, shown.data(), kCopyPut);
  } while (key == kScanF1);

  Release(state.labelBackground);
  Release(state.labelImage);
  WholeScreenViewport(device);
  SetTextJustify(device, kLeftText, kTopText);
  return key;
}

// The outline over the restored sky, in constellationColour.
void TraceOutline(ObservingState& state, Device& device, const OutlineRecord& record) {
  RestoreHalves(state, device);
  SetLineStyle(device, kDottedLine, 0, kNormalWidth);
  SetColor(device, state.constellationColour);
  for (int j = 1; j <= record.segmentCount; ++j) {
    TraceOutlineSegment(state, device, Radians(record.raStart[j]), Radians(record.decStart[j]),
                        Radians(record.raEnd[j]), Radians(record.decEnd[j]));
  }
}

// Where a traced outline lies, in words for a screen reader: the
// direction of the middle of its segments' ends, as the picture's
// rotation places it.
std::string TracedOutlineWords(const ObservingState& state, const std::string& name,
                               const OutlineRecord& record) {
  double x = 0, y = 0, z = 0;
  for (int j = 1; j <= record.segmentCount; ++j) {
    for (const auto& [ra, dec] : {std::pair{record.raStart[j], record.decStart[j]},
                                  std::pair{record.raEnd[j], record.decEnd[j]}}) {
      const double a = Radians(ra).ToDouble(), d = Radians(dec).ToDouble();
      // The slot convention: 3 cos δ cos α, -3 sin δ, -3 cos δ sin α.
      x += std::cos(d) * std::cos(a);
      y -= std::sin(d);
      z -= std::cos(d) * std::sin(a);
    }
  }
  const double length = std::sqrt(x * x + y * y + z * z);
  if (record.segmentCount == 0 || length == 0) return name + " has no outline to trace.";
  constexpr double kSphereRadius = 3.0;
  const double scale = kSphereRadius / length;
  const HorizonPlace middle =
      PlaceAboveHorizon(state, Real48(x * scale), Real48(y * scale), Real48(z * scale));
  return name + " traced on the sky, " + PlaceWords(middle.altitude, middle.azimuth) + ".";
}

}  // namespace

namespace {

// The two angles of a sky point as the slot convention takes them: the
// cosine and sine of 2π - α and the sine and cosine of π/2 + δ. A traced
// segment holds one of the two angles constant, so its pair is formed once
// for the segment: the same values as formed for every dot.
struct AnglePair {
  Real48 cosine, sine;
};
AnglePair CosineAndSine(Real48 angle) {
  AnglePair pair;
  SinCos(angle, pair.sine, pair.cosine);
  return pair;
}
AnglePair TurnedRightAscension(Real48 ra) {
  return CosineAndSine(kEngineTurn - ra);
}
AnglePair FromPole(Real48 dec) {
  return CosineAndSine(kEngineHalfPi + dec);
}

// The point 3 cos δ cos α, -3 sin δ, -3 cos δ sin α projected, and plotted
// when asked and visible.
bool ProjectAngles(const ObservingState& state, Device& device, AnglePair turned,
                   AnglePair fromPole, bool plot) {
  const Real48 x = 3_r * turned.cosine * fromPole.sine;
  const Real48 y = 3_r * fromPole.cosine;
  const Real48 z = 3_r * turned.sine * fromPole.sine;
  const SkyPoint point = ProjectPoint(state, x, y, z);
  const bool visible = point.front && point.x > 0 && point.x < state.visibleMaxX && point.y > 0 &&
                       point.y < state.visibleMaxY;
  if (plot && visible) PutPixel(device, point.x, point.y, state.constellationColour);
  return visible;
}

}  // namespace

bool ProjectSkyPoint(const ObservingState& state, Device& device, Real48 ra, Real48 dec,
                     bool plot) {
  // The slot convention 3 cos δ cos α, -3 sin δ, -3 cos δ sin α, through the
  // angles 2π - α and π/2 + δ.
  return ProjectAngles(state, device, TurnedRightAscension(ra), FromPole(dec), plot);
}

int ListedNameLimit(const ObservingState& state, Device& device) {
  // Name n stands on line n + 2, the prompt two lines below the last name
  // and its refusal on the line after that; that line's last row must lie
  // above the inner frame, in the box's own coordinates.
  const int step = DialogLineStep(state);
  const int textHeight = TextHeight(device, kPrompt);
  const int innerFrame = state.dialogBottom - kFrameLineInset - state.dialogTop;
  if (step <= 0) return kMaxListedConstellations;
  const int lastMessageLine = (innerFrame - textHeight) / step;
  return std::clamp(lastMessageLine - 5, 0, kMaxListedConstellations);
}

int EntryNumber(const std::string& entry) {
  // Leading blanks, then a whole integer (a sign allowed); anything else
  // is no number.
  const size_t first = entry.find_first_not_of(' ');
  int16_t number = 0;
  if (first == std::string::npos || !ParseInt16(entry.c_str() + first, number)) return 0;
  return number;
}

void TraceOutlineSegment(ObservingState& state, Device& device, Real48 a1, Real48 d1, Real48 a2,
                         Real48 d2) {
  // One dot per degree of arc, with the engine's π.
  if (d1 == d2) {
    const int m = Round(Abs(a2 - a1) * 180_r / kEnginePi);
    const AnglePair fromPole = FromPole(d1);
    for (int i = 1; i <= m; ++i) {
      const Real48 ra = (a2 - a1) / Real48(m) * Real48(i) + a1;
      ProjectAngles(state, device, TurnedRightAscension(ra), fromPole, true);
    }
  }
  if (a1 == a2) {
    const int m = Round(Abs(d2 - d1) * 180_r / kEnginePi);
    const AnglePair turned = TurnedRightAscension(a1);
    for (int i = 1; i <= m; ++i) {
      const Real48 dec = (d2 - d1) / Real48(m) * Real48(i) + d1;
      ProjectAngles(state, device, turned, FromPole(dec), true);
    }
  }
}

void ListVisibleConstellations(ObservingState& state, Device& device) {
  for (;;) {
    OpenDialogBox(state, device);
    SetTextStyle(device, kDefaultFont, kHorizontalDirection, 1);
    // The box holds only so many lines; the names beyond stay unlisted
    // (and cannot be chosen) for the rest of this use of the finder.
    state.constellationsListed = static_cast<int16_t>(
        std::min<int>(state.constellationsListed, ListedNameLimit(state, device)));

    const int step = DialogLineStep(state);
    const int x = 2 * state.lineHeight;
    int y = step;
    OutTextXY(device, x, y, kListTitle);
    y += step;
    OutTextXY(device, x, y, " ");
    y += step;
    const int nameX = x + TextWidth(device, kNameTabStop);
    for (int n = 1; n <= state.constellationsListed; ++n) {
      OutTextXY(device, x, y, std::to_string(n) + ".");
      OutTextXY(device, nameX, y, state.constellationList[n]);
      y += step;
    }
    y += step;  // one blank line after the last name
    OutTextXY(device, x, y, kPrompt);
    const int entryX = x + TextWidth(device, kPrompt);
    const int messageY = y + step;

    const int selection = ReadSelection(state, device, entryX, y, messageY);
    if (selection == 0) {
      state.menuChoice = static_cast<char>(kKeyEscape);
      break;
    }
    const std::string& name = state.constellationList[selection];
    OutlineRecord record;
    if (!ReadOutlineRecord(name, record)) {
      OutTextXY(device, x, messageY, kNoData);
      Delay(device, kNoDataMs);
      continue;  // the list is drawn afresh
    }
    TraceOutline(state, device, record);
    Announce(device, TracedOutlineWords(state, name, record));
    state.menuChoice = static_cast<char>(ShowNameLabel(state, device, name));
    break;
  }
  SetLineStyle(device, kSolidLine, 0, kNormalWidth);
  SetColor(device, kWhite);
}

void ShowConstellationFinder(ObservingState& state, Device& device) {
  const std::vector<ConstellationRecord> records = ReadConstellationNames(kNamesFile);

  const int middle = state.screenMaxY / 2;
  WholeScreenViewport(device);
  state.upperHalfImage.assign(ImageSize(device, 0, 0, state.screenMaxX, middle), 0);
  state.lowerHalfImage.assign(ImageSize(device, 0, middle, state.screenMaxX, state.screenMaxY), 0);
  PutImage(device, state.menuLeft, state.menuTop, state.menuImage.data(), kCopyPut);
  GetImage(device, 0, 0, state.screenMaxX, middle, state.upperHalfImage.data());
  GetImage(device, 0, middle, state.screenMaxX, state.screenMaxY, state.lowerHalfImage.data());

  // The list holds the first 21 visible names in file order.
  state.constellationsListed = 0;
  for (const ConstellationRecord& record : records) {
    if (state.constellationsListed == kMaxListedConstellations) break;
    if (ProjectSkyPoint(state, device, Radians(record.ra), Radians(record.dec), false)) {
      ++state.constellationsListed;
      state.constellationList[state.constellationsListed] = record.name;
    }
  }

  for (;;) {
    ListVisibleConstellations(state, device);
    if (state.menuChoice == kKeyEscape) break;
    RestoreHalves(state, device);
  }

  Release(state.upperHalfImage);
  Release(state.lowerHalfImage);
  RedrawWholeSky(state, device);
}
