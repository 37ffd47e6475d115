// The headless twin: the same rasteriser with keys from a key script,
// virtual time (a wait advances the clock at once), sounds and text-screen
// output in the events log (written by the device core), and pictures as
// PNG files in the output folder.
//
// Directives take effect in script order, each after the one before it:
// a {snap} after an {idle} is taken once the idle time has passed (the
// program's pictures meanwhile included). The script is parsed as it is
// used, so a run holds no more than the script's text.
//
// When the script is used up while the program waits for a key, the
// visible page is written as final.png and the run stops with
// kExitScriptExhausted. A snapshot that cannot be written stops the run
// with kExitOutputNotWritten. A program that only tests for keys on a used-up
// script (a loop that runs until a key arrives) is stopped the same way
// after kExhaustedTests key tests in a row, so that no run hangs.
//
// {record NAME} records what the visible page shows into OUTDIR/NAME.gif
// (hosts/gif_writer.h) on the virtual clock, up to {stop} or the end of
// the run: the page as it stands at each key read or test, each wait and
// each page change. A recording that cannot be written stops the run as a
// snapshot does; one that reaches its size limit ends there and the run
// goes on. The browser's build has no recordings.
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/device_internal.h"
#include "device/screen_text.h"
#include "hosts/hosts.h"
#include "hosts/key_script.h"
#include "hosts/png_writer.h"
#ifndef __EMSCRIPTEN__
#include "hosts/gif_writer.h"
#endif

namespace {

constexpr int kExhaustedTests = 100;

// The script's items in order, parsed as they are reached.
class ScriptCursor {
 public:
  explicit ScriptCursor(std::string script) : script_(std::move(script)) {
    // A script with an error is refused before the run starts.
    std::deque<ScriptItem> discarded;
    for (size_t at = 0; at < script_.size(); discarded.clear()) {
      ParseNextScriptItems(script_, at, discarded);
    }
  }
  bool Empty() { return !Fill(); }
  const ScriptItem& Front() {
    Fill();
    return ahead_.front();
  }
  void Pop() {
    Fill();
    ahead_.pop_front();
  }

 private:
  bool Fill() {
    while (ahead_.empty() && at_ < script_.size()) ParseNextScriptItems(script_, at_, ahead_);
    return !ahead_.empty();
  }
  std::string script_;
  size_t at_ = 0;
  std::deque<ScriptItem> ahead_;
};

class HeadlessHost : public Host {
 public:
  HeadlessHost(std::string script, const std::string& outDir)
      : items_(std::move(script)), outDir_(outDir) {}

  ~HeadlessHost() override {
    // A run stopped by the program (a file error) ends its recording here.
    EndRecording(nullptr);
  }

  bool OpenScreen(Device&, std::string&) override { return true; }
  void CloseScreen(Device& device) override { EndRecording(&device); }
  void Present(Device& device) override {
    device.visualDirty = false;
    Record(device);
  }

  int NextKey(Device& device, bool wait) override {
    Present(device);
    for (;;) {
      RunDirectives(device);
      if (nowMs_ < idleUntilMs_) {
        if (!wait) return -1;
        nowMs_ = idleUntilMs_;  // a waiting read sits the idle time out
        continue;
      }
      if (!items_.Empty()) break;
      if (wait || ++exhaustedTests_ >= kExhaustedTests) Exhausted(device);
      return -1;
    }
    exhaustedTests_ = 0;
    const int code = items_.Front().code;
    items_.Pop();
    return code;
  }

  void Sound(Device&, int) override {}
  void NoSound(Device&) override {}
  void Delay(Device& device, int milliseconds) override {
    Record(device);  // the page stands from now, through the wait
    if (milliseconds > 0) nowMs_ += milliseconds;
  }
  long long NowMs(const Device&) const override { return nowMs_; }

  void TextClear(Device&) override {}
  void TextGoto(Device&, int, int) override {}
  void TextWrite(Device&, const std::string&) override {}

  // A line is the script's characters up to the next Enter; extended keys
  // are dropped.
  bool TextReadLine(Device& device, std::string& line) override {
    line.clear();
    bool any = false;
    for (;;) {
      RunDirectives(device);
      if (nowMs_ < idleUntilMs_) {
        nowMs_ = idleUntilMs_;  // a line is waited for as a key is
        continue;
      }
      if (items_.Empty()) return any;
      const int code = items_.Front().code;
      items_.Pop();
      any = true;
      if (code == 0) {
        if (!items_.Empty() && items_.Front().kind == ScriptItem::kKey) items_.Pop();
        continue;
      }
      if (code == kKeyEnter) return true;
      if (code == kKeyBackspace) {
        if (!line.empty()) line.pop_back();
        continue;
      }
      line += static_cast<char>(code);
    }
  }

 private:
  // Snapshots and idle periods at the front of the script, in order: one
  // after an idle period waits until that period has passed.
  void RunDirectives(Device& device) {
    while (!items_.Empty() && items_.Front().kind != ScriptItem::kKey) {
      if (nowMs_ < idleUntilMs_) return;
      const ScriptItem item = items_.Front();
      items_.Pop();
      if (item.kind == ScriptItem::kSnap) {
        Snap(device, item.name);
      } else if (item.kind == ScriptItem::kText) {
        WriteScreenText(device, item.name);
      } else if (item.kind == ScriptItem::kRecord) {
        StartRecording(device, item);
      } else if (item.kind == ScriptItem::kStop) {
        EndRecording(&device);
      } else {
        LogEvent(device, "idle " + std::to_string(item.ms));
        idleUntilMs_ = nowMs_ + item.ms;
      }
    }
  }

  void Snap(Device& device, const std::string& name) {
    const std::string path = outDir_ + "/" + name + ".png";
    if (PageWidth(device) <= 0) {
      LogEvent(device, "snap " + name + " failed: no picture yet");  // nothing to write
      return;
    }
    Record(device);
    const bool written = WriteVisiblePng(device, path);
    LogEvent(device, "snap " + name + (written ? "" : " failed"));
    if (!written) {
      // Said here: the program's stop writes its line to the text screen,
      // which the headless run keeps only in its events log.
      std::fprintf(stderr, "vdome-headless: cannot write the snapshot %s\n", path.c_str());
      throw ProgramStop{kExitOutputNotWritten, ""};
    }
  }

  // The screen's words beside the pictures, for reading a screen without
  // its pixels.
  void WriteScreenText(Device& device, const std::string& name) {
    const std::string path = outDir_ + "/" + name + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const std::string text = ScreenText(device) + "\n";
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr && std::fclose(file) != 0) written = false;
    LogEvent(device, "snap " + name + ".txt" + (written ? "" : " failed"));
    if (!written) {
      std::fprintf(stderr, "vdome-headless: cannot write the screen's text %s\n", path.c_str());
      throw ProgramStop{kExitOutputNotWritten, ""};
    }
  }

  [[noreturn]] void Exhausted(Device& device) {
    Snap(device, "final");
    EndRecording(&device);
    throw ProgramStop{kExitScriptExhausted, "Key script used up"};
  }

#ifndef __EMSCRIPTEN__
  void StartRecording(Device& device, const ScriptItem& item) {
    EndRecording(&device);  // one recording at a time: a new one ends the last
    std::string reason;
    recordingName_ = item.name;
    recording_ =
        GifRecording::Start(outDir_ + "/" + item.name + ".gif", item.width, item.height, reason);
    if (recording_ == nullptr) Unwritten(device, reason);
    LogEvent(device, "record " + item.name);
    Record(device);
  }

  void Record(Device& device) {
    if (recording_ == nullptr || !recording_->Recording()) return;
    recording_->AddFrame(device, nowMs_);
    if (recording_->Failed()) Unwritten(device, recording_->Line());
    if (!recording_->Recording()) {
      std::fprintf(stderr, "vdome-headless: %s\n", recording_->Line().c_str());
      LogEvent(device, "record " + recordingName_ + " stopped at its limit");
      recording_.reset();
    }
  }

  // Ends the recording at the virtual time now and puts its file in
  // place; `device` is null when the run is over.
  void EndRecording(Device* device) {
    if (device != nullptr) Record(*device);  // the page as it stands at the end
    if (recording_ == nullptr) return;       // it stopped at its limit meanwhile
    std::unique_ptr<GifRecording> ending = std::move(recording_);
    const bool written = ending->Finish(nowMs_);
    if (device == nullptr) {
      if (!written) std::fprintf(stderr, "vdome-headless: %s\n", ending->Line().c_str());
      return;
    }
    LogEvent(*device, "stop " + recordingName_);
    if (!written) Unwritten(*device, ending->Line());
  }

  [[noreturn]] void Unwritten(Device& device, const std::string& line) {
    LogEvent(device, "record " + recordingName_ + " failed");
    std::fprintf(stderr, "vdome-headless: %s\n", line.c_str());
    recording_.reset();
    throw ProgramStop{kExitOutputNotWritten, ""};
  }

  std::unique_ptr<GifRecording> recording_;
  std::string recordingName_;
#else
  void StartRecording(Device& device, const ScriptItem& item) {
    LogEvent(device, "record " + item.name + " failed: no recordings here");
  }
  void Record(Device&) {}
  void EndRecording(Device*) {}
#endif

  ScriptCursor items_;
  std::string outDir_;
  long long nowMs_ = 0;
  long long idleUntilMs_ = 0;
  int exhaustedTests_ = 0;
};

}  // namespace

DevicePtr CreateHeadlessDevice(std::string keyScript, const std::string& outDir) {
  DevicePtr device(new Device);
  device->host = std::make_unique<HeadlessHost>(std::move(keyScript), outDir);
  return device;
}
