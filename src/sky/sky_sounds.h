// The sounds of the sky: the short tone that ends a picture (the same
// sound greets the user once the star data is loaded), and the crickets
// of a night sky.
#pragma once

struct ObservingState;
struct Device;

// cricketSounds is 'Y' or 'y'.
bool CricketsWanted(const ObservingState& state);

// The clock (clockEntry, hours) shows night for the crickets: 20 h or
// later, or 5 h or earlier.
bool AtNight(const ObservingState& state);

// 500 ms at a pseudo-random pitch below 2000 Hz.
void SoundDoneTone(Device& device);

// Two passes of 60 bursts of 8 tones of 5 ms at 2500 … 3499 Hz, after a
// reseed of the pseudo-random generator from the clock.
void PlayCrickets(Device& device);
