#include "shell/change_parameters.h"

#include <array>
#include <string>

#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"
#include "screens/dialog_box.h"
#include "shell/compute_positions.h"
#include "shell/screen_titles.h"
#include "shell/startup_dialogs.h"
#include "sky/sky_drawing.h"
#include "state/observing_state.h"

namespace {

struct ListEntry {
  const char* label;
  // The mark stands where this text would end. Its spellings differ from
  // the labels': entry 7's places the mark one character further right,
  // entry 8's right after the label.
  const char* markPlace;
};

// Entries 1 … 8, the ones that can be marked.
const std::array<ListEntry, 8> kEntries = {{
    {"    1:Change All Parameters", "    1:Change All Parameters "},
    {"    2:Change Year", "    2:Change Year "},
    {"    3:Change Month", "    3:Change Month "},
    {"    4:Change Day", "    4:Change Day "},
    {"    5:Change Hour", "    5:Change Hour "},
    {"    6:Change Time Zone", "    6:Change Time Zone "},
    {"    7:Change Horizon", "    7:Change Horizion "},
    {"    8:Change Latitiude", "    8:Change Latitude "},
}};
const char* const kEndEntry = "    9:End Changes";
const char* const kPrompt = "INPUT ALL DESIRED CHANGES THEN INPUT \"9\" ";
const char* const kUnmarked = " ";
const char* const kMarked = " **";

void WriteAt(Device& device, int x, int y, const std::string& text) {
  MoveTo(device, x, y);
  OutText(device, text);
}

// Entries 1 … 8 on lines 1 … 8 from `listTop` with their marks, entry 9
// on line 10; leaves textY on line 12, where the prompt stands.
void DrawList(ObservingState& state, Device& device, int listTop,
              const std::array<std::string, 9>& marks) {
  const int step = DialogLineStep(state);
  state.textY = static_cast<int16_t>(listTop);
  for (int entry = kChangeAll; entry <= kChangeLatitude; ++entry) {
    const ListEntry& e = kEntries[entry - 1];
    WriteAt(device, state.textX, state.textY, e.label);
    WriteAt(device, state.textX + TextWidth(device, e.markPlace), state.textY, marks[entry]);
    state.textY = static_cast<int16_t>(state.textY + step);
  }
  state.textY = static_cast<int16_t>(state.textY + step);
  WriteAt(device, state.textX, state.textY, kEndEntry);
  state.textY = static_cast<int16_t>(state.textY + 2 * step);
}

bool IsEntryKey(int key) {
  return key >= '1' && key <= '9';
}

}  // namespace

void ChangeParameters(ObservingState& state, Device& device) {
  for (int entry = kChangeAll; entry <= kEndChanges; ++entry) {
    state.changeFlags[entry] = kEntryNotChosen;
  }
  std::array<std::string, 9> marks;  // by entry, 1 … 8
  marks.fill(kUnmarked);

  OpenDialogBox(state, device);
  const int listTop = state.textY;
  for (;;) {
    DrawList(state, device, listTop, marks);
    int key = 0;
    do {
      // The prompt is written again, in the same place, after every key
      // that is not an entry.
      MoveTo(device, state.textX, state.textY);
      SetColor(device, kRed);
      OutText(device, kPrompt);
      key = ReadKey(device);
      if (key >= '1' && key <= '8') marks[key - '0'] = kMarked;
    } while (!IsEntryKey(key));

    SetColor(device, kWhite);
    OpenInnerDialogViewport(state, device);
    state.textY = static_cast<int16_t>(listTop);
    MoveTo(device, state.textX, state.textY);
    const int entry = key - '0';
    if (entry != kEndChanges) state.changeFlags[entry] = kEntryChosen;
    if (entry == kEndChanges || entry == kChangeAll) break;
  }
  ApplyChanges(state, device);
}

void ApplyChanges(ObservingState& state, Device& device) {
  ShowScreenInTitle(device, ScreenIndex("questions"));
  const bool all = state.changeFlags[kChangeAll] == kEntryChosen;
  const bool place = state.changeFlags[kChangeHorizon] == kEntryChosen ||
                     state.changeFlags[kChangeLatitude] == kEntryChosen;
  if (all) {
    // Everything anew: the view starts again at the horizon. The full
    // sequence also asks once more each question whose own entry is
    // marked, and computes the positions.
    state.viewElevation = 0_r;
    RunStartupDialogs(state, device);
  }
  // The place and horizon questions, in their own order (horizon before
  // place) however they were marked. After everything anew they are asked
  // once more, the whole place question and horizon among them.
  if (place) AskPlaceAndHorizon(state, device);
  if (!all) AskDateAndTime(state, device);
  // The positions are computed again for the answers given last: for a
  // new moment, and for a new latitude too, since the sunrise and sunset
  // that decide between the day and night sky depend on it.
  if (!all || place) ComputePositions(state);
  // The new sky is said whole, also when the periodic mode was chosen
  // anew: only that mode's own pictures say what changed from the last.
  state.lastSkyDescription.clear();
  RedrawWholeSky(state, device);
}

void ClearChangeFlags(ObservingState& state) {
  for (int entry = kChangeAll; entry <= kEndChanges; ++entry) state.changeFlags[entry] = 0;
}
