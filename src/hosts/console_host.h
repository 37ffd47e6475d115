// The console host: the text screen, keys and lines on the terminal (or
// standard input and output), real waits and the speaker, no graphics.
// The setup program runs on it, and the window host is it until its window
// opens. Only files in hosts/ include this.
#pragma once

#include <chrono>
#include <string>

#include "device/device_internal.h"
#include "hosts/sdl_audio.h"
#include "hosts/terminal.h"

class ConsoleHost : public Host {
 public:
  ConsoleHost();
  ~ConsoleHost() override;
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  bool OpenScreen(Device& device, std::string& reason) override;
  void CloseScreen(Device&) override {}
  void Present(Device&) override {}

  int NextKey(Device& device, bool wait) override;

  void Sound(Device&, int hertz) override { speaker_.Sound(hertz); }
  void NoSound(Device&) override { speaker_.NoSound(); }
  void Delay(Device& device, int milliseconds) override;
  long long NowMs(const Device& device) const override;

  void TextClear(Device& device) override;
  void TextGoto(Device& device, int column, int row) override;
  void TextWrite(Device& device, const std::string& text) override;
  bool TextReadLine(Device& device, std::string& line) override;
  void TextStatus(Device& device) override;

 private:
  void SyncWindow(const Device& device);
  void CheckWrites();

  Terminal terminal_;
  SquareWaveSpeaker speaker_;
  std::chrono::steady_clock::time_point start_;
};
