#include "sky/sky_drawing.h"

#include <cstddef>

#include "device/graph.h"
#include "device/screen_text.h"
#include "sky/projection.h"
#include "sky/sky_description.h"
#include "sky/sky_sounds.h"
#include "sky/symbols.h"

namespace {

struct FigureOffset {
  int dx;
  int dy;
};

// One row of a figure table: the pixels added when the magnitude is
// strictly below the limit. Rows are cumulative, brightest last.
struct FigureRow {
  Real48 limit;
  int count;
  FigureOffset pixels[6];
};

// 640 × 350 with 16 colours: figures grow downwards from the point, from a
// single pixel at magnitude 4 and fainter to 24 pixels below -0.5.
const FigureRow kColourFigure[] = {
    {4_r, 1, {{+1, 0}}},
    {3.5_r, 3, {{-1, 0}, {0, -1}, {0, +1}}},
    {3_r, 3, {{-2, 0}, {-1, -1}, {-1, +1}}},
    {2_r, 4, {{-2, +1}, {+1, +1}, {0, +2}, {-1, +2}}},
    {1_r, 6, {{-3, +1}, {+2, +1}, {-2, +2}, {+1, +2}, {0, +3}, {-1, +3}}},
    {-0.5_r, 6, {{-4, +1}, {+3, +1}, {-1, -2}, {0, -2}, {-1, +4}, {0, +4}}},
};

// 640 × 200 with 2 colours: the rows are half as tall, so figures spread
// sideways.
const FigureRow kTwoColourFigure[] = {
    {4_r, 2, {{+1, 0}, {-1, 0}}},
    {3_r, 2, {{0, +1}, {0, -1}}},
    {2.3_r, 3, {{+1, +1}, {+1, -1}, {+2, 0}}},
    {1.5_r, 2, {{-2, 0}, {+3, 0}}},
    {0.5_r, 4, {{-1, +1}, {-1, -1}, {+2, +1}, {+2, -1}}},
};

template <size_t kRows>
void PlotFigure(Device& device, const FigureRow (&table)[kRows], int sx, int sy, Real48 magnitude,
                int colour) {
  PutPixel(device, sx, sy, colour);
  for (const FigureRow& row : table) {
    if (!(magnitude < row.limit)) continue;
    for (int p = 0; p < row.count; ++p) {
      PutPixel(device, sx + row.pixels[p].dx, sy + row.pixels[p].dy, colour);
    }
  }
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
  for (int i = 0; i < front.count; ++i) {
    const FrontSlot& s = front.slots[i];
    PlotSkySlot(state, device, s.slot, s.x, s.y, state.starMagnitude[s.slot]);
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
  // drawn from.
  Announce(device, DescribeSky(state, front));

  if (CricketsWanted(state) && state.viewingMode == '2' && AtNight(state)) {
    PlayCrickets(device);
  } else {
    SoundDoneTone(device);
  }
}

bool DaylightSky(const ObservingState& state) {
  Real48 t = state.localSiderealTime - state.sunriseSiderealTime;
  if (t < 0_r) t += 24_r;
  return t <= state.dayLength;
}

void RedrawWholeSky(ObservingState& state, Device& device) {
  WholeScreenViewport(device);
  ClearViewPort(device);
  DrawSky(state, device);
}

void PlotSkySlot(ObservingState& state, Device& device, int16_t slot, int16_t sx, int16_t sy,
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
