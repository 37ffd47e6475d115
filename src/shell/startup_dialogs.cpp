#include "shell/startup_dialogs.h"

#include <cstdint>
#include <string>

#include "astro/entered_moment.h"
#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"
#include "screens/dialog_box.h"
#include "shell/compute_positions.h"
#include "shell/echoed_text.h"
#include "shell/screen_titles.h"
#include "state/observing_state.h"

namespace {

// Typed answers keep at most this many characters.
constexpr int kIntervalLength = 30;
constexpr int kLatitudeLength = 5;
constexpr int kDateLength = 20;

const char* const kIntervalPrompt = "  TIME INTERVAL IN HOURS BETWEEN DISPLAYS: ";
const char* const kLatitudePrompt = "        LATITUDE: ";
const char* const kYearPrompt = "    YEAR: ";
const char* const kMonthPrompt = "    MONTH (NUMBER): ";
const char* const kDayPrompt = "    DAY: ";
const char* const kTimeHeading = "    TIME ";
const char* const kTimePrompt = "    HOUR.MINUTES ON 24 HR STANDARD): ";
// The echo of the time starts where this text would end: one character
// (its opening parenthesis) further right than the end of the prompt.
const char* const kTimeEchoWidthText = "    (HOUR.MINUTES ON 24 HR STANDARD): ";
const char* const kTimeZonePrompt = "    TIME ZONE (PST=8): ";

void AdvanceLines(ObservingState& state, int lines) {
  state.textY = static_cast<int16_t>(state.textY + lines * DialogLineStep(state));
}

void SetLine(ObservingState& state, int line) {
  state.textY = static_cast<int16_t>(line * DialogLineStep(state));
}

// Writes text at the start of the current line.
void WriteLine(ObservingState& state, Device& device, const std::string& text) {
  MoveTo(device, state.textX, state.textY);
  OutText(device, text);
}

// Moves down `lines` line steps and writes text there.
void WriteLineBelow(ObservingState& state, Device& device, int lines, const std::string& text) {
  AdvanceLines(state, lines);
  WriteLine(state, device, text);
}

// Reads keys, not echoed, until one of `accepted` comes.
char ReadChoice(Device& device, const std::string& accepted) {
  for (;;) {
    const int key = ReadKey(device);
    if (key != 0 && accepted.find(static_cast<char>(key)) != std::string::npos) {
      return static_cast<char>(key);
    }
  }
}

// One typed answer on the current line after `echoWidthText`. `convert`
// stores the converted value into its variable and tells whether it
// converted; `check` says whether the stored value is accepted. A value
// for which `silentRetry` holds is asked again with no message and its
// echo left standing. Other rejections flash one line below the answer.
template <typename Convert, typename Check, typename SilentRetry>
void ReadValidAnswer(ObservingState& state, Device& device, const char* echoWidthText,
                     int maxLength, Convert convert, Check check, SilentRetry silentRetry) {
  const int y = state.textY;
  const int echoX = state.textX + TextWidth(device, echoWidthText);
  for (;;) {
    const EchoedEntry entry = ReadEchoedText(device, EchoVariant::kCancelling, y, echoX, maxLength);
    const bool converted = convert(entry.text);
    if (converted && !entry.cancelled) {
      if (silentRetry()) continue;
      if (check()) return;
    }
    FlashInputError(state, device, y + DialogLineStep(state), echoX, y, entry.text);
  }
}

}  // namespace

void RunStartupDialogs(ObservingState& state, Device& device) {
  ShowScreenInTitle(device, ScreenIndex("questions"));
  OpenDialogBox(state, device);
  AskViewingMode(state, device);
  if (state.viewingMode == '2') AskUpdateInterval(state, device);
  AskPlaceAndHorizon(state, device);
  AskDateAndTime(state, device);
  ComputePositions(state);
}

void AskViewingMode(ObservingState& state, Device& device) {
  WriteLineBelow(state, device, 1, "             VIEWING OPTIONS ");
  WriteLineBelow(state, device, 3, "        1.SKY FOR A SPECIFIC DATE");
  WriteLineBelow(state, device, 1, "        2.PERIODIC UPDATES AT SPECIFIED");
  WriteLineBelow(state, device, 1, "          TIME INTERVALS");
  WriteLineBelow(state, device, 2, "        SELECT MODE BY NUMBER: ");
  state.viewingMode = ReadChoice(device, "12");
  SetLine(state, 1);
}

void AskUpdateInterval(ObservingState& state, Device& device) {
  OpenInnerDialogViewport(state, device);
  WriteLineBelow(state, device, 1, "            UPDATE PARAMETERS");
  WriteLineBelow(state, device, 3, kIntervalPrompt);
  const int answerY = state.textY;
  WriteLineBelow(state, device, 2, "  [All intervals greater than one day should");
  WriteLineBelow(state, device, 1, "   be in multiples of 24] ");

  const int echoX = state.textX + TextWidth(device, kIntervalPrompt);
  for (;;) {
    const EchoedEntry entry =
        ReadEchoedText(device, EchoVariant::kPlain, answerY, echoX, kIntervalLength);
    if (!ConvertEntryReal(entry.text, state.updateInterval)) {
      FlashInputError(state, device, answerY + 4 * DialogLineStep(state), echoX, answerY,
                      entry.text);
      continue;
    }
    // A number that is not a positive interval is asked again without a
    // message; its echo stays under the next one.
    if (state.updateInterval > 0_r) return;
  }
}

void AskPlaceAndHorizon(ObservingState& state, Device& device) {
  if (state.firstRun || state.changeFlags[kChangeAll] == kEntryChosen) {
    AskLocation(state, device);
    AskHorizon(state, device);
  }
  if (state.changeFlags[kChangeHorizon] == kEntryChosen) AskHorizon(state, device);
  if (state.changeFlags[kChangeLatitude] == kEntryChosen) AskLocation(state, device);
}

void AskLocation(ObservingState& state, Device& device) {
  OpenInnerDialogViewport(state, device);
  WriteLine(state, device, "         LOCATION OF OBSERVER");
  WriteLineBelow(state, device, 2, "        1. ");
  MoveTo(device, state.textX + TextWidth(device, "        1. "), state.textY);
  OutText(device, state.defaultLocationName);
  WriteLineBelow(state, device, 1, "        2. ANOTHER LATITUDE");
  WriteLineBelow(state, device, 2, "       SELECT LOCATION BY NUMBER: ");
  state.locationChoice = ReadChoice(device, "12");
  if (state.locationChoice == '1') {
    state.latitude = state.defaultLatitude;
    return;
  }
  ClearViewPort(device);
  SetLine(state, 3);
  WriteLine(state, device, kLatitudePrompt);
  ReadValidAnswer(
      state, device, kLatitudePrompt, kLatitudeLength,
      [&](const std::string& text) { return ConvertEntryReal(text, state.latitude); },
      [&] { return state.latitude >= -90_r && state.latitude <= 90_r; }, [] { return false; });
}

void AskHorizon(ObservingState& state, Device& device) {
  ClearViewPort(device);
  SetLine(state, 1);
  WriteLine(state, device, "            HORIZON");
  WriteLineBelow(state, device, 2, "        1. FACING NORTH ");
  WriteLineBelow(state, device, 1, "        2. FACING SOUTH ");
  WriteLineBelow(state, device, 2, "        3. FACING EAST ");
  WriteLineBelow(state, device, 1, "        4. FACING WEST ");
  SetLine(state, 9);
  for (;;) {
    WriteLine(state, device, "       SELECT HORIZON BY NUMBER: ");
    const int key = ReadKey(device);
    if (key >= '1' && key <= '4') {
      state.horizonChoice = static_cast<char>(key);
      break;
    }
  }
  state.horizonAzimuth = HorizonAzimuth(state.horizonChoice);
}

Real48 HorizonAzimuth(char horizonChoice) {
  // The facing direction as the projection turns the sky.
  switch (horizonChoice) {
    case '1':
      return 90_r;  // north
    case '2':
      return -90_r;  // south
    case '3':
      return -180_r;  // east
    default:
      return 0_r;  // west
  }
}

void AskDateAndTime(ObservingState& state, Device& device) {
  ClearViewPort(device);
  SetLine(state, 1);
  if (state.firstRun || state.changeFlags[kChangeAll] == kEntryChosen) {
    AskYear(state, device);
    AskMonth(state, device);
    AskDay(state, device);
    AskTime(state, device);
    AskTimeZone(state, device);
  }
  if (state.changeFlags[kChangeYear] == kEntryChosen) AskYear(state, device);
  if (state.changeFlags[kChangeMonth] == kEntryChosen) AskMonth(state, device);
  if (state.changeFlags[kChangeDay] == kEntryChosen) AskDay(state, device);
  if (state.changeFlags[kChangeHour] == kEntryChosen) AskTime(state, device);
  if (state.changeFlags[kChangeTimeZone] == kEntryChosen) AskTimeZone(state, device);
}

void AskYear(ObservingState& state, Device& device) {
  WriteLine(state, device, kYearPrompt);
  ReadValidAnswer(
      state, device, kYearPrompt, kDateLength,
      [&](const std::string& text) { return ConvertEntryInt16(text, state.year); },
      [] { return true; }, [] { return false; });
  state.calendarYear = state.year;
  AdvanceLines(state, 1);
}

void AskMonth(ObservingState& state, Device& device) {
  WriteLine(state, device, kMonthPrompt);
  ReadValidAnswer(
      state, device, kMonthPrompt, kDateLength,
      [&](const std::string& text) { return ConvertEntryReal(text, state.monthValue); },
      [&] { return state.monthValue >= 1_r && state.monthValue <= 12_r; }, [] { return false; });
  state.month = static_cast<int16_t>(Round(state.monthValue));
  SetMomentParts(state);
  AdvanceLines(state, 1);
}

void AskDay(ObservingState& state, Device& device) {
  WriteLine(state, device, kDayPrompt);
  ReadValidAnswer(
      state, device, kDayPrompt, kDateLength,
      [&](const std::string& text) { return ConvertEntryReal(text, state.utDay); },
      [&] { return state.utDay <= 31_r; }, [&] { return state.utDay <= 0_r; });
  state.dayValue = state.utDay;
  SetMomentParts(state);
  AdvanceLines(state, 1);
}

void AskTime(ObservingState& state, Device& device) {
  WriteLine(state, device, kTimeHeading);
  WriteLineBelow(state, device, 1, kTimePrompt);
  ReadValidAnswer(
      state, device, kTimeEchoWidthText, kDateLength,
      [&](const std::string& text) { return ConvertEntryReal(text, state.clockEntry); },
      [&] { return state.clockEntry >= 0_r && state.clockEntry < 24_r; }, [] { return false; });
  state.clockEntryCopy = state.clockEntry;
  SetMomentParts(state);
  AdvanceLines(state, 1);
}

void AskTimeZone(ObservingState& state, Device& device) {
  if (state.locationChoice == '1') {
    // The default place comes with its own zone.
    state.timeZone = Real48(state.defaultTimeZone);
    return;
  }
  WriteLine(state, device, kTimeZonePrompt);
  ReadValidAnswer(
      state, device, kTimeZonePrompt, kDateLength,
      [&](const std::string& text) { return ConvertEntryReal(text, state.timeZone); },
      [&] { return state.timeZone >= -12_r && state.timeZone <= 12_r; }, [] { return false; });
  AdvanceLines(state, 1);
}
