// Screens over a sky: a started headless screen with the menu and dialog
// layout, the body tables, a sky under the menu bar, and the page as it
// shows before a screen opens.
#pragma once

#include <string>
#include <vector>

#include "programs/scene.h"
#include "support/run_folder.h"
#include "support/screen_fixture.h"

// The pixels of the active page, row by row.
std::vector<unsigned char> PageCopy(const Device& device);

// The real sky of `scene` (its adapter must be the screen's) with the menu
// bar drawn over it, as the menu shows it before a key is read. Reads the
// star catalogue from the current directory.
void ShowRealSky(Screen& screen, const SkyScene& scene);

// A plain stand-in for the sky: a sparse pattern of colour 9 pixels (white
// on the two-colour screen) over the whole screen, saved under the menu
// bar, then the bar drawn; and the body tables.
void ShowPatternSky(Screen& screen);

// Writes the visible page as SCREEN_PICTURE_DIR/NAME.png, for looking at.
void SavePicture(Screen& screen, const std::string& name);

// The screen's adapter as a test name: "Ega", "Cga" or "Vga".
std::string AdapterName(char graphicsChoice);
