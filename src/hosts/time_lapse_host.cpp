// The time-lapse: a host over the device's own (the window's or the
// headless twin's) that turns the periodic mode into the frames of an
// animated GIF, one for each picture it shows, each standing
// kTimeLapseFrameMs, with no wait between them.
//
// The periodic mode shows each picture with SetVisualPage, the only call
// that presents through the host from the device core, so each Present
// here is one picture. Waits do not wait (the tones and crickets between
// pictures are left out, silent), and the key tests answer for the
// keyboard: no key until the pictures are all shown, then Escape to end
// the mode and "9" to end the program. The window's own keys play no
// part, so that the file is the same with the window or without.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device_internal.h"
#include "hosts/gif_writer.h"
#include "hosts/hosts.h"

namespace {

class TimeLapseHost : public Host {
 public:
  TimeLapseHost(std::unique_ptr<Host> shown, std::unique_ptr<GifRecording> recording, int steps)
      : shown_(std::move(shown)), recording_(std::move(recording)), steps_(steps) {}

  bool OpenScreen(Device& device, std::string& reason) override {
    return shown_->OpenScreen(device, reason);
  }
  void CloseScreen(Device& device) override { shown_->CloseScreen(device); }

  // One picture of the periodic mode.
  void Present(Device& device) override {
    shown_->PresentNow(device);
    if (pictures_ >= steps_) return;
    recording_->AddFrame(device, static_cast<long long>(pictures_) * kTimeLapseFrameMs);
    ++pictures_;
    if (pictures_ == steps_) Finish();
  }
  void PresentNow(Device& device) override { shown_->PresentNow(device); }

  int NextKey(Device& device, bool wait) override {
    shown_->Present(device);  // the window stays answered
    if (pictures_ < steps_) {
      if (!wait) return -1;
      // Said here: the program's stop writes its line on the page.
      std::fprintf(stderr,
                   "vdome: the keys did not start the periodic mode; the time-lapse has %d of "
                   "its %d pictures\n",
                   pictures_, steps_);
      throw ProgramStop{kExitBadKeyScript, ""};
    }
    if (!escapeGiven_) {
      escapeGiven_ = true;
      return kKeyEscape;
    }
    return kEndKey;
  }

  void Sound(Device&, int) override {}
  void NoSound(Device&) override {}
  void Delay(Device& device, int) override { shown_->Present(device); }
  long long NowMs(const Device& device) const override { return shown_->NowMs(device); }

  void TextClear(Device& device) override { shown_->TextClear(device); }
  void TextGoto(Device& device, int column, int row) override {
    shown_->TextGoto(device, column, row);
  }
  void TextWrite(Device& device, const std::string& text) override {
    shown_->TextWrite(device, text);
  }
  bool TextReadLine(Device& device, std::string& line) override {
    return shown_->TextReadLine(device, line);
  }
  std::string LineInputEnd() const override { return shown_->LineInputEnd(); }
  void SetTitle(const std::string& title) override { shown_->SetTitle(title); }

  bool EndRecordings(Device& device) override {
    const bool shownEnded = shown_->EndRecordings(device);
    if (recording_ != nullptr) {
      // The program ended before the last picture: no file.
      std::fprintf(stderr, "vdome: the time-lapse %s ended after %d of its %d pictures\n",
                   recording_->Path().c_str(), pictures_, steps_);
      recording_->Abandon();
      recording_.reset();
      written_ = false;
    }
    return shownEnded && written_;
  }

 private:
  // The menu's key that ends the program.
  static constexpr int kEndKey = '9';

  void Finish() {
    written_ = recording_->Finish(static_cast<long long>(steps_) * kTimeLapseFrameMs);
    if (!recording_->Line().empty())
      std::fprintf(stderr, "vdome: %s\n", recording_->Line().c_str());
    recording_.reset();
  }

  std::unique_ptr<Host> shown_;
  std::unique_ptr<GifRecording> recording_;
  int steps_ = 0;
  int pictures_ = 0;
  bool escapeGiven_ = false;
  bool written_ = false;
};

}  // namespace

bool MakeTimeLapse(Device& device, const std::string& path, int steps, int width, int height,
                   std::string& reason) {
  std::unique_ptr<GifRecording> recording = GifRecording::Start(path, width, height, reason);
  if (recording == nullptr) return false;
  device.host =
      std::make_unique<TimeLapseHost>(std::move(device.host), std::move(recording), steps);
  return true;
}
