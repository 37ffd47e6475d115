#include "screens/time_position_table.h"

#include <cstdint>
#include <string>

#include "astro/entered_moment.h"
#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"
#include "screens/dialog_box.h"
#include "state/observing_state.h"

namespace {

const char* const kHeading = " OBJECT   RIGHT ASCENSION   DECLINATION";
const char* const kRule = "----------------------------------------";
// The units over the columns of the rows: h m s, then ° ' " (the 8×8 font
// has no degree sign; a small "o" stands for it).
const char* const kLegend = "            h  m s            o  ' \"  ";
const char* const kNoPositions = "  NO SOLAR SYSTEM DATA AVAILABLE";
const char* const kNameColumns = "            ";  // the name's 12 columns
const char* const kToDeclination = "         ";   // from the RA seconds to the sign

// A part of a sexagesimal value in two digits: a leading blank becomes "0"
// (a part of 100 or more is written whole).
std::string TwoDigits(Real48 part) {
  std::string text = FormatReal48(part, 2, 0);
  if (text[0] == ' ') text[0] = '0';
  return text;
}

// Whole units, whole sixtieths and rounded three-thousand-six-hundredths
// of a non-negative value. The seconds are rounded on their own and never
// carried: 59.5 seconds or more show as 60.
std::string Sexagesimal(Real48 value) {
  const Real48 minutes = Frac(value) * 60_r;
  return TwoDigits(Int(value)) + " " + TwoDigits(Int(minutes)) + " " +
         TwoDigits(Int(Frac(minutes) * 60_r + 0.5_r));
}

void NextLine(ObservingState& state, Device& device) {
  state.textY = static_cast<int16_t>(state.textY + DialogLineStep(state));
  MoveTo(device, state.textX, state.textY);
}

// One body: its name in columns 1 to 12, then over the same line the right
// ascension in columns 13 to 20 and the declination in 30 to 38. Blanks
// draw nothing, so the name stays.
void WriteBodyRow(ObservingState& state, Device& device, int body) {
  const Real48 dec = state.decDegrees[body];
  const char* sign = dec < 0_r ? "-" : dec == 0_r ? " " : "+";
  NextLine(state, device);
  OutText(device, state.bodyName[body]);
  MoveTo(device, state.textX, state.textY);
  OutText(device, kNameColumns + Sexagesimal(state.raHours[body]));
  OutText(device, kToDeclination + std::string(sign) + Sexagesimal(Abs(dec)));
}

}  // namespace

void ShowTimeAndPositionTable(ObservingState& state, Device& device) {
  SaveSkyUnderDialogBox(state, device);
  OpenDialogBox(state, device);

  SetMomentParts(state);

  OutText(device, "DATE: " + state.monthName + " " + FormatInt(state.dayOfMonth) + "," +
                      FormatInt(state.year) +
                      "  Julian Day: " + FormatReal48(state.julianDay, 8, 2));
  NextLine(state, device);
  // The clock as entered, on the zone's standard time; the sidereal time
  // is that of the zone's meridian. Minutes are rounded and not carried.
  const Real48 sidereal = state.localSiderealTime;
  OutText(device, "TIME: Solar  " + FormatInt(state.hourOfDay) + ":" +
                      FormatReal48(state.minuteValue, 2, 0) + "(Zone" +
                      FormatReal48(state.timeZone, 3, 0) + ")  Sidereal  " +
                      FormatInt(Trunc(sidereal)) + ":" + FormatReal48(Frac(sidereal) * 60_r, 2, 0));

  if (state.viewingMode != '1') {
    // The periodic mode moves the clock on between pictures: no positions.
    // The note goes on the line after the time: right after the time's
    // text it would start beyond the box's edge, which cuts it after its
    // first letter.
    NextLine(state, device);
    OutText(device, kNoPositions);
  } else {
    NextLine(state, device);
    OutText(device, " ");
    NextLine(state, device);
    OutText(device, kHeading);
    NextLine(state, device);
    OutText(device, kRule);
    NextLine(state, device);
    OutText(device, kLegend);
    // One blank line before the first row, two on the wider EGA spacing.
    state.textY = static_cast<int16_t>(state.textY + DialogLineStep(state));
    if (state.graphDriver == kDriverEga) {
      MoveTo(device, state.textX, state.textY);
      OutText(device, " ");
      state.textY = static_cast<int16_t>(state.textY + DialogLineStep(state));
    }
    MoveTo(device, state.textX, state.textY);
    for (int body = kSun; body <= kPluto; ++body) WriteBodyRow(state, device, body);
    NextLine(state, device);
    OutText(device, " ");
    NextLine(state, device);
    OutText(device, " MOON: " + state.phaseWord + "   " +
                        FormatReal48(state.illuminatedFraction, 1, 2) + " Illuminated");
  }

  WholeScreenViewport(device);
  do {
    state.menuChoice = static_cast<char>(ReadKeyPress(device));
  } while (state.menuChoice != kKeyEscape);
}
