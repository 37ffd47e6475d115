// Screens over a sky: a started headless screen with the menu and dialog
// layout, the body tables, a sky under the menu bar, and the page as it
// shows before a screen opens.
#pragma once

#include <string>
#include <vector>

#include "programs/scene.h"
#include "support/case_name.h"
#include "support/real_sky.h"
#include "support/run_folder.h"
#include "support/screen_fixture.h"

// A plain stand-in for the sky: a sparse pattern of colour 9 pixels (white
// on the two-colour screen) over the whole screen, saved under the menu
// bar, then the bar drawn; and the body tables.
void ShowPatternSky(Screen& screen);

// Writes the visible page as SCREEN_PICTURE_DIR/NAME.png, for looking at.
void SavePicture(Screen& screen, const std::string& name);
