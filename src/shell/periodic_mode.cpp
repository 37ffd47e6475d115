#include "shell/periodic_mode.h"

#include <string>

#include "astro/calendar.h"
#include "astro/entered_moment.h"
#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"
#include "screens/dialog_box.h"
#include "shell/compute_positions.h"
#include "shell/screen_titles.h"
#include "sky/sky_drawing.h"
#include "sky/sky_sounds.h"
#include "state/observing_state.h"

namespace {

// Sizes the date box: the widest date and hour it is meant to hold.
const char* const kDateBoxTemplate = "February 28  1989   20:45";

// The clock less every whole 24 hours in it, for any clock value. Whole
// days are taken out as the largest 24 × 2^k that fits, from the largest
// k down; each such subtraction is exact in Real48 (the chunk lies on the
// clock's own grid of representable values), so the result is exactly
// what subtracting 24 at a time would leave, in at most about 250 steps
// however large the clock.
Real48 ClockWithoutWholeDays(Real48 clock) {
  if (clock < 24_r) return clock;
  Real48 chunk = 24_r;
  const Real48 half = clock / 2_r;
  while (chunk <= half) chunk = chunk * 2_r;
  while (clock >= 24_r) {
    while (chunk > clock) chunk = chunk / 2_r;
    clock = clock - chunk;
  }
  return clock;
}

void WriteDateOnTextScreen(ObservingState& state, Device& device) {
  TextWindow(device, 1, 1, 79, 10);
  GotoXY(device, 1, 1);
  WriteText(device, FormatInt(state.month) + "/" + FormatReal48(state.dayValue, 2, 0));
  GotoXY(device, 75, 1);
  WriteText(device, FormatInt(Trunc(state.clockEntry)) + ":00");
}

}  // namespace

void RunPeriodicUpdates(ObservingState& state, Device& device) {
  ShowScreenInTitle(device, ScreenIndex("periodic"));
  state.updateKey = 'x';
  int drawingPage = 1;
  for (;;) {
    AdvanceClock(state);
    SetMomentParts(state);
    state.utDay = state.dayValue;
    state.monthValue = Real48(state.month);
    ComputePositions(state);

    // Drawn where it cannot be seen, then shown whole.
    SetActivePage(device, drawingPage);
    ClearViewPort(device);
    if (state.updateKey != ';') DrawDateBox(state, device);
    DrawSky(state, device);
    SetVisualPage(device, drawingPage);
    drawingPage = 1 - drawingPage;

    // No pause: the interval is sky time per picture.
    if (!KeyPressed(device)) continue;
    const int key = ReadKeyCode(device);
    state.updateKey = static_cast<char>(key);
    if (key == kKeyEscape) break;
    WriteDateOnTextScreen(state, device);
    if (CricketsWanted(state) && AtNight(state)) PlayCrickets(device);
  }
  ClearViewPort(device);
  // The sky left after Escape is said whole again.
  state.lastSkyDescription.clear();
  DrawSky(state, device);
  state.viewingMode = '1';
}

void AdvanceClock(ObservingState& state) {
  state.clockEntry = state.clockEntry + state.updateInterval;
  if (state.clockEntry < 24_r) return;
  const Real48 days = Int(state.clockEntry / 24_r);
  state.clockEntry = ClockWithoutWholeDays(state.clockEntry);
  // Past the largest day the date would leave the range in which the date
  // box shows it exactly and the sidereal time can be formed (its square
  // of the centuries overflows for days beyond about 5e23).
  const Real48 largest = Real48::FromExact(kLargestDayValue);
  if (days > largest - state.dayValue) {
    state.dayValue = largest;
  } else {
    state.dayValue = state.dayValue + days;
  }
  const int16_t length = static_cast<int16_t>(MonthLength(state.month, state.year));
  if (state.dayValue > Real48(length)) NextMonth(state, length);
}

void NextMonth(ObservingState& state, int16_t length) {
  state.month = static_cast<int16_t>(state.month + 1);
  if (state.month == 13) {
    state.month = 1;
    state.calendarYear = static_cast<int16_t>(state.year + 1);
  }
  state.dayValue = state.dayValue - Real48(length);
}

void DrawDateBox(ObservingState& state, Device& device) {
  const int w = TextWidth(device, kDateBoxTemplate);
  const int h = TextHeight(device, kDateBoxTemplate);
  const int x1 = state.screenMaxX / 2 - w / 2 - 10;
  const int y1 = 5;
  const int x2 = state.screenMaxX / 2 + w / 2 + 10;
  const int y2 = 3 * h + 5;

  if (state.graphDriver == kDriverEga || state.graphDriver == kDriverVga) SetColor(device, kYellow);
  Rectangle(device, x1, y1, x2, y2);
  Rectangle(device, x1 + kFrameLineInset, y1 + kFrameLineInset, x2 - kFrameLineInset,
            y2 - kFrameLineInset);
  SetColor(device, kWhite);

  const int left = x1 + kFrameInsideInset, top = y1 + kFrameInsideInset;
  const int right = x2 - kFrameInsideInset, bottom = y2 - kFrameInsideInset;
  SetViewPort(device, left, top, right, bottom, kClipOn);
  ClearViewPort(device);
  MoveTo(device, (right - left) / 2, (bottom - top) / 2);
  SetTextStyle(device, kDefaultFont, kHorizontalDirection, 1);
  SetTextJustify(device, kCentreText, kCentreText);
  OutText(device, state.monthName + " " + FormatInt(Trunc(state.dayValue)) + " " +
                      FormatInt(state.year) + " " + FormatInt(Trunc(state.clockEntry)) + ":00");
  WholeScreenViewport(device);
}
