// The speaker: a square wave through SDL audio.
//
// The audio device is opened at the first tone, so a program that never
// sounds never touches the sound system. When no audio device can be
// opened the speaker stays silent and everything else behaves the same;
// the caller's waits keep their lengths because the speaker never waits.
#pragma once

#include <atomic>
#include <cstdint>

class SquareWaveSpeaker {
 public:
  SquareWaveSpeaker() = default;
  SquareWaveSpeaker(const SquareWaveSpeaker&) = delete;
  SquareWaveSpeaker& operator=(const SquareWaveSpeaker&) = delete;
  ~SquareWaveSpeaker();

  // Starts (or changes) a tone of `hertz`; hertz <= 0 is silence.
  void Sound(int hertz);
  void NoSound();

  // True once an audio device is open (false before the first tone and
  // when there is no audio device).
  bool HasAudio() const { return deviceId_ != 0; }

 private:
  static void Fill(void* self, uint8_t* stream, int bytes);
  void Open();

  bool tried_ = false;
  uint32_t deviceId_ = 0;
  int sampleRate_ = 0;
  // Written by the program's thread, read by SDL's audio thread: the tone
  // now, and the last tone started since the audio thread last looked, so
  // that a tone shorter than one buffer (a 5 ms chirp) is still heard.
  std::atomic<int> hertz_{0};
  std::atomic<int> startedHertz_{0};
  // Phase of the wave in samples times the frequency (audio thread only).
  long long phase_ = 0;
};
