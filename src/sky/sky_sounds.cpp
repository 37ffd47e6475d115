#include "sky/sky_sounds.h"

#include "device/console.h"
#include "state/observing_state.h"

bool CricketsWanted(const ObservingState& state) {
  return state.cricketSounds == 'Y' || state.cricketSounds == 'y';
}

bool AtNight(const ObservingState& state) {
  return state.clockEntry >= 20_r || state.clockEntry <= 5_r;
}

void SoundDoneTone(Device& device) {
  Sound(device, RandomInt(device, 2000));
  Delay(device, 500);
  NoSound(device);
}

void PlayCrickets(Device& device) {
  Randomize(device);
  for (int pass = 0; pass < 2; ++pass) {
    for (int burst = 0; burst < 60; ++burst) {
      for (int tone = 0; tone < 8; ++tone) {
        Sound(device, 2500 + RandomInt(device, 1000));
        Delay(device, 5);
      }
    }
    NoSound(device);
  }
}
