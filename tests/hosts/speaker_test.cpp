// The speaker through SDL audio: a square wave of the asked frequency at a
// moderate volume, silence after NoSound, and without an audio device
// nothing but silence.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "device/console.h"
#include "device/device.h"
#include "hosts/hosts.h"

namespace {

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  }
  return samples;
}

// Runs `play` on a console device whose sound goes to SDL's disk driver,
// which writes what would be heard (signed 16-bit mono at 44100 Hz, as the
// speaker asks for) into a file in real time; those samples.
std::vector<int16_t> Record(void (*play)(Device&)) {
  const std::string path = "/tmp/vdome-speaker-" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  {
    DevicePtr device = CreateConsoleDevice();
    play(*device);
  }
  std::vector<int16_t> samples = ReadSamples(path);
  std::remove(path.c_str());
  return samples;
}

int SoundingSamples(const std::vector<int16_t>& samples) {
  return static_cast<int>(
      std::count_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; }));
}

TEST(Speaker, PlaysASquareWaveOfTheFrequencyThenSilence) {
  const std::vector<int16_t> samples = Record([](Device& device) {
    Sound(device, 1000);
    Delay(device, 300);
    NoSound(device);
    Delay(device, 200);
  });
  ASSERT_GT(samples.size(), 44100u / 10);

  int peak = 0, sounding = 0, flips = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if (samples[i] != 0) ++sounding;
    if (i > 0 && samples[i] != 0 && samples[i - 1] != 0 && (samples[i] > 0) != (samples[i - 1] > 0))
      ++flips;
  }
  // Two level changes per period over the sounding time.
  const double hertz = flips / 2.0 / (sounding / 44100.0);
  EXPECT_NEAR(hertz, 1000.0, 20.0);
  // Moderate: well above nothing, well below full scale.
  EXPECT_GT(peak, 2000);
  EXPECT_LT(peak, 12000);
  // The tone stopped at NoSound (the driver runs in real time, so loosely
  // about its 300 ms) and the end was silent.
  EXPECT_NEAR(sounding / 44.1, 300.0, 150.0);
  EXPECT_EQ(samples.back(), 0);
}

TEST(Speaker, ATonePassedBeforeTheSoundSystemLooksIsStillHeard) {
  // A chirp of the start-up kind: a tone set and stopped at once.
  const std::vector<int16_t> samples = Record([](Device& device) {
    Sound(device, 1500);
    NoSound(device);
    Delay(device, 100);
  });
  const int sounding = SoundingSamples(samples);
  // One buffer's worth: a few milliseconds, not nothing and not more.
  EXPECT_GT(sounding, 44);
  EXPECT_LT(sounding, 44 * 30);
}

TEST(Speaker, WithoutAnAudioDeviceIsSilentAndWaitsKeepTheirLength) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  DevicePtr device = CreateConsoleDevice();
  const long long start = DeviceTimeMs(*device);
  Sound(*device, 440);
  Delay(*device, 100);
  NoSound(*device);
  EXPECT_GE(DeviceTimeMs(*device) - start, 100);
  const std::vector<std::string>& events = DeviceEvents(*device);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_NE(events[0].find("sound 440"), std::string::npos);
  EXPECT_NE(events[2].find("nosound"), std::string::npos);
}

}  // namespace
