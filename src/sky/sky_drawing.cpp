#include "sky/sky_drawing.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "device/graph.h"
#include "device/screen_text.h"
#include "sky/day_sky.h"
#include "sky/projection.h"
#include "sky/sky_description.h"
#include "sky/sky_sounds.h"
#include "sky/symbols.h"

namespace {

// A figure table: every pixel of the brightest figure, the point first and
// then row by row, and for each row the magnitude below which (strictly)
// its pixels are added. Rows are cumulative and their limits fall, so a
// figure is the first pixels of the list, as many as the rows it passes
// hold.
struct FigureRow {
  Real48 limit;
  int count;
};
template <size_t kRows, size_t kPixels>
struct FigureTable {
  FigureRow rows[kRows];
  PixelOffset pixels[kPixels];
};

// 640 × 350 with 16 colours: figures grow downwards from the point, from a
// single pixel at magnitude 4 and fainter to 24 pixels below -0.5.
constexpr FigureTable<6, 24> kColourFigure = {
    {{4_r, 1}, {3.5_r, 3}, {3_r, 3}, {2_r, 4}, {1_r, 6}, {-0.5_r, 6}},
    {{0, 0},                                                       // always
     {+1, 0},                                                      // below 4
     {-1, 0},  {0, -1},  {0, +1},                                  // below 3.5
     {-2, 0},  {-1, -1}, {-1, +1},                                 // below 3
     {-2, +1}, {+1, +1}, {0, +2},  {-1, +2},                       // below 2
     {-3, +1}, {+2, +1}, {-2, +2}, {+1, +2}, {0, +3},  {-1, +3},   // below 1
     {-4, +1}, {+3, +1}, {-1, -2}, {0, -2},  {-1, +4}, {0, +4}}};  // below -0.5

// 640 × 200 with 2 colours: the rows are half as tall, so figures spread
// sideways.
constexpr FigureTable<5, 14> kTwoColourFigure = {
    {{4_r, 2}, {3_r, 2}, {2.3_r, 3}, {1.5_r, 2}, {0.5_r, 4}},
    {{0, 0},  // always
     {+1, 0},
     {-1, 0},  // below 4
     {0, +1},
     {0, -1},  // below 3
     {+1, +1},
     {+1, -1},
     {+2, 0},  // below 2.3
     {-2, 0},
     {+3, 0},  // below 1.5
     {-1, +1},
     {-1, -1},
     {+2, +1},
     {+2, -1}}};  // below 0.5

template <size_t kRows, size_t kPixels>
constexpr bool LimitsFallAndCountsAddUp(const FigureTable<kRows, kPixels>& table) {
  size_t pixels = 1;
  for (size_t i = 0; i < kRows; ++i) {
    if (i > 0 && !(table.rows[i].limit < table.rows[i - 1].limit)) return false;
    pixels += static_cast<size_t>(table.rows[i].count);
  }
  return pixels == kPixels;
}
static_assert(LimitsFallAndCountsAddUp(kColourFigure));
static_assert(LimitsFallAndCountsAddUp(kTwoColourFigure));

// The smallest offsets of a table: its figures reach no further up and
// left of their point.
template <size_t kRows, size_t kPixels>
constexpr PixelOffset Nearest(const FigureTable<kRows, kPixels>& table) {
  PixelOffset nearest{0, 0};
  for (const PixelOffset& p : table.pixels) {
    if (p.dx < nearest.dx) nearest.dx = p.dx;
    if (p.dy < nearest.dy) nearest.dy = p.dy;
  }
  return nearest;
}

// How many of the table's pixels a figure of this magnitude has: the sum
// over the rows it passes, without a jump (magnitudes come in no order).
template <size_t kRows, size_t kPixels>
int FigurePixels(const FigureTable<kRows, kPixels>& table, Real48 magnitude) {
  // Compared as the doubles they are: a plain compare, no jump.
  const double m = magnitude.ToDouble();
  int count = 1;
  for (const FigureRow& row : table.rows) count += (m < row.limit.ToDouble()) * row.count;
  return count;
}

// One figure, drawn at once.
template <size_t kRows, size_t kPixels>
void PlotFigure(Device& device, const FigureTable<kRows, kPixels>& table, int sx, int sy,
                Real48 magnitude, int colour) {
  PutPixels(device, sx, sy, table.pixels, FigurePixels(table, magnitude), colour);
}

// The front-side slots of a picture, plotted as PlotSkySlot plots each, in
// the sweep's order: the stars' figures between two symbols all at once
// (one colour, so their order among themselves shows nowhere), a symbol
// when its slot comes.
template <size_t kRows, size_t kPixels>
void PlotFrontSlots(ObservingState& state, Device& device, const FrontSlots& front,
                    const FigureTable<kRows, kPixels>& table, int colour) {
  static std::array<FigurePlace, 2 * kSkySlots> places;
  int count = 0;
  // A figure whose pixels all lie below the screen's last row, or right of
  // its last column, draws nothing in any viewport (none begins left of or
  // above the screen): in the horizon view, every star below the horizon.
  const PixelOffset nearest = Nearest(table);
  const int lastY = state.screenMaxY - nearest.dy, lastX = state.screenMaxX - nearest.dx;
  const int sun = state.starCount + kSun, moon = state.starCount + kMoon;
  for (int i = 0; i < front.count; ++i) {
    const FrontSlot& s = front.slots[i];
    if (s.slot == sun || s.slot == moon) {
      PutFigures(device, table.pixels, kPixels, places.data(), count, colour);
      count = 0;
      PlotSkySlot(state, device, s.slot, s.x, s.y, state.starMagnitude[s.slot]);
      continue;
    }
    if (s.y > lastY || s.x > lastX) continue;
    places[count++] = {s.x, s.y,
                       static_cast<int16_t>(FigurePixels(table, state.starMagnitude[s.slot]))};
  }
  PutFigures(device, table.pixels, kPixels, places.data(), count, colour);
}

}  // namespace

void DrawSky(ObservingState& state, Device& device) {
  // Day or night from the sidereal time since sunrise; on the two-colour
  // screen the background stays as it is.
  if (state.graphDriver == kDriverEga || state.graphDriver == kDriverVga)
    SetBkColor(device, DaylightSky(state) ? state.daySkyColour : int16_t{kBlack});

  if (state.viewElevation != 90_r) DrawHorizonLine(state, device);

  FrontSlots front;
  ProjectSky(state, state.latitude, state.projectionSiderealTime, state.horizonAzimuth, front);
  if (state.graphDriver == kDriverCga) {
    PlotFrontSlots(state, device, front, kTwoColourFigure, 1);
  } else {
    PlotFrontSlots(state, device, front, kColourFigure, state.starColour);
  }

  // The sky under the menu bar, for taking the bar away again. The first
  // picture's copy is made by the start-up itself.
  if (!state.firstRun) {
    const size_t size =
        ImageSize(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom);
    if (state.menuImage.size() < size) state.menuImage.resize(size);
    GetImage(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom,
             state.menuImage.data());
  }

  // The picture in words, for a screen reader, from the positions it was
  // drawn from; in the periodic mode only what changed since the last.
  // Composed only where someone hears it: it costs about a tenth of the
  // picture.
  if (AnnouncementsHeard(device)) {
    std::string description = DescribeSky(state, front);
    Announce(device, state.viewingMode == '2'
                         ? NewDescriptionLines(description, state.lastSkyDescription)
                         : description);
    state.lastSkyDescription = std::move(description);
  }

  if (CricketsWanted(state) && state.viewingMode == '2' && AtNight(state)) {
    PlayCrickets(device);
  } else {
    SoundDoneTone(device);
  }
}

void RedrawWholeSky(ObservingState& state, Device& device) {
  WholeScreenViewport(device);
  ClearViewPort(device);
  DrawSky(state, device);
}

void PlotSkySlot(ObservingState& state, Device& device, SkySlotNumber slot, int16_t sx, int16_t sy,
                 Real48 magnitude) {
  if (slot == state.starCount + kSun) {
    DrawSunSymbol(state, device);
  } else if (slot == state.starCount + kMoon) {
    DrawMoonSymbol(state, device);
  } else if (state.graphDriver == kDriverCga) {
    PlotFigure(device, kTwoColourFigure, sx, sy, magnitude, 1);
  } else {
    PlotFigure(device, kColourFigure, sx, sy, magnitude, state.starColour);
  }
}

void DrawHorizonLine(ObservingState& state, Device& device) {
  if (state.viewElevation == 0_r)
    Line(device, 0, state.screenMaxY, state.screenMaxX, state.screenMaxY);
}
