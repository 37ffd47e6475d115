// The headless device's events log ("500 delay 100", "0 sound 465"…), as
// the tests count what a run played, waited for and wrote.
#pragma once

#include <string>

struct Device;

// Events that contain `word` ("delay 100" counts the refusal flashes).
int CountEvents(const Device& device, const std::string& word);
// Events that end with `tail` (" delay 5", and not " delay 500").
int CountEventsEnding(const Device& device, const std::string& tail);
