// The options list of menu key '2': the user marks the parameters to
// change, one key at a time, and ends with '9' (or '1', which changes all
// of them at once); the marked questions are asked, every position is
// computed again and the sky is redrawn.
#pragma once

struct ObservingState;
struct Device;

// The list in the dialog box, its marks and its prompt; returns after the
// sky has been redrawn for the changes. menuChoice is left as it was ('2'),
// so the menu hands back to the main loop, which starts the periodic mode
// when the changes chose it.
void ChangeParameters(ObservingState& state, Device& device);

// Asks the questions of the chosen entries (changeFlags), computes every
// position again after the last of them and draws the sky on the cleared
// screen. Everything changed at once restarts the view at the horizon;
// with the horizon or latitude marked as well, the place and horizon are
// asked again after all the other questions.
void ApplyChanges(ObservingState& state, Device& device);

// All nine change flags to 0: the main loop's step between two runs of the
// menu, so that a mark of one use of the list asks nothing in the next.
void ClearChangeFlags(ObservingState& state);
