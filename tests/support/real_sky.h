// The real sky under the menu bar, as the program shows it before a menu
// key is read.
#pragma once

#include <vector>

#include "programs/scene.h"
#include "support/screen_fixture.h"

// The pixels of the active page, row by row.
std::vector<unsigned char> PageCopy(const Device& device);

// The real sky of `scene` (its adapter must be the screen's) with the menu
// bar drawn over it, as the menu shows it before a key is read. Reads the
// star catalogue from the current directory.
void ShowRealSky(Screen& screen, const SkyScene& scene);
