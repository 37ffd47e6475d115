// The console host: the text screen, keys and lines on the terminal (or
// standard input and output), real waits and the speaker, no graphics.
// The setup program runs on it.
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "common/io_error.h"
#include "common/program_stop.h"
#include "device/device_internal.h"
#include "device/sdl_audio.h"
#include "device/terminal.h"

namespace {

class ConsoleHost : public Host {
 public:
  ConsoleHost() : terminal_(OpenTerminal()), start_(std::chrono::steady_clock::now()) {}
  ~ConsoleHost() override { CloseTerminal(terminal_); }

  bool OpenScreen(Device&, std::string& reason) override {
    reason = "the console has no graphics screen";
    return false;
  }
  void CloseScreen(Device&) override {}
  void Present(Device&) override {}

  int NextKey(Device&, bool wait) override {
    int key = TerminalReadKey(terminal_, wait);
    CheckWrites();
    // At the end of input nobody is left to press a key: the program ends
    // as when its window is closed.
    if (key == -2) {
      if (!wait) return -1;
      throw ProgramStop{kExitNormal, ""};
    }
    return key;
  }

  void Sound(Device&, int hertz) override { speaker_.Sound(hertz); }
  void NoSound(Device&) override { speaker_.NoSound(); }
  void Delay(Device&, int milliseconds) override {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  long long NowMs(const Device&) const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

  void TextClear(Device& device) override {
    SyncWindow(device);
    TerminalClear(terminal_);
    CheckWrites();
  }
  void TextGoto(Device& device, int column, int row) override {
    SyncWindow(device);
    TerminalGoto(terminal_, column, row);
    CheckWrites();
  }
  void TextWrite(Device& device, const std::string& text) override {
    SyncWindow(device);
    TerminalWrite(terminal_, text);
    CheckWrites();
  }
  bool TextReadLine(Device& device, std::string& line) override {
    SyncWindow(device);
    const bool read = TerminalReadLine(terminal_, line);
    CheckWrites();
    return read;
  }

 private:
  void SyncWindow(const Device& device) {
    TerminalFollowWindow(terminal_, device.windowLeft, device.windowTop, device.windowRight,
                         device.windowBottom);
    CheckWrites();
  }

  // Text that did not reach the screen (a full disk, a closed pipe or
  // output) stops the program like any failed write.
  void CheckWrites() {
    const int error = terminal_.writeError;
    if (error == 0) return;
    StopForFileError(error, FileAccess::kWrite,
                     std::string("standard output: write error (") + std::strerror(error) + ")");
  }

  Terminal terminal_;
  SquareWaveSpeaker speaker_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

DevicePtr CreateConsoleDevice() {
  DevicePtr device(new Device);
  device->host = std::make_unique<ConsoleHost>();
  return device;
}
