#include "hosts/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// About a sixth of full scale: clearly audible, not harsh.
constexpr int16_t kAmplitude = 5000;
constexpr int kWantedRate = 44100;
}  // namespace

// The device is closed, but the sound system stays started: quitting it
// joins SDL's thread that watches for devices being plugged in, which
// sleeps in steps of 100 ms, and so held the program's end by some 80 ms.
// The thread ends with the process; a later speaker starts the system
// again by its count.
SquareWaveSpeaker::~SquareWaveSpeaker() {
  if (deviceId_ != 0) SDL_CloseAudioDevice(deviceId_);
}

// Standard error is silenced while the sound system looks for a device:
// on a machine without one its libraries report every driver they try,
// and a missing speaker must change nothing the user sees.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

void SquareWaveSpeaker::Open() {
  tried_ = true;
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  // Buffers of about 6 ms, the length of the shortest tones.
  want.samples = 256;
  want.callback = [](void* self, Uint8* stream, int bytes) { Fill(self, stream, bytes); };
  want.userdata = this;
  SDL_AudioSpec have{};
  deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (deviceId_ == 0) return;
  sampleRate_ = have.freq;
  SDL_PauseAudioDevice(deviceId_, 0);
}

void SquareWaveSpeaker::Fill(void* self, uint8_t* stream, int bytes) {
  auto* speaker = static_cast<SquareWaveSpeaker*>(self);
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const int count = bytes / static_cast<int>(sizeof(int16_t));
  const int started = speaker->startedHertz_.exchange(0, std::memory_order_relaxed);
  int hertz = speaker->hertz_.load(std::memory_order_relaxed);
  // A tone that began and ended between two buffers plays for one buffer.
  if (hertz == 0) hertz = started;
  const long long rate = speaker->sampleRate_;
  if (hertz <= 0 || rate <= 0 || hertz * 2 > rate) {
    // Silence, and above the Nyquist limit a square wave is only noise.
    for (int i = 0; i < count; ++i) samples[i] = 0;
    speaker->phase_ = 0;
    return;
  }
  // phase_ counts hertz-steps; one period is `rate` of them, high for the
  // first half.
  long long phase = speaker->phase_;
  for (int i = 0; i < count; ++i) {
    samples[i] = phase < rate / 2 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase += hertz;
    if (phase >= rate) phase -= rate;
  }
  speaker->phase_ = phase;
}

void SquareWaveSpeaker::Sound(int hertz) {
  if (!tried_ && hertz > 0) Open();
  hertz_.store(hertz > 0 ? hertz : 0, std::memory_order_relaxed);
  if (hertz > 0) startedHertz_.store(hertz, std::memory_order_relaxed);
}

void SquareWaveSpeaker::NoSound() {
  hertz_.store(0, std::memory_order_relaxed);
}
