// The headless twin: the same rasteriser with keys from a key script,
// virtual time (a wait advances the clock at once), sounds and text-screen
// output in the events log (written by the device core), and pictures as
// PNG files in the output folder.
//
// When the script is used up while the program waits for a key, the
// visible page is written as final.png and the run stops with
// kExitScriptExhausted. A program that only tests for keys on a used-up
// script (a loop that runs until a key arrives) is stopped the same way
// after kExhaustedTests key tests in a row, so that no run hangs.
#include <deque>
#include <string>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/device_internal.h"
#include "device/key_script.h"

namespace {

constexpr int kExhaustedTests = 100;

class HeadlessHost : public Host {
 public:
  HeadlessHost(const std::string& script, const std::string& outDir) : outDir_(outDir) {
    for (const ScriptItem& item : ParseKeyScript(script)) items_.push_back(item);
  }

  bool OpenScreen(Device&, std::string&) override { return true; }
  void CloseScreen(Device&) override {}
  void Present(Device& device) override { device.visualDirty = false; }

  int NextKey(Device& device, bool wait) override {
    Present(device);
    for (;;) {
      RunDirectives(device);
      if (nowMs_ < idleUntilMs_) {
        if (!wait) return -1;
        nowMs_ = idleUntilMs_;  // a waiting read sits the idle time out
        continue;
      }
      if (!items_.empty()) break;
      if (wait || ++exhaustedTests_ >= kExhaustedTests) Exhausted(device);
      return -1;
    }
    exhaustedTests_ = 0;
    const int code = items_.front().code;
    items_.pop_front();
    return code;
  }

  void Sound(Device&, int) override {}
  void NoSound(Device&) override {}
  void Delay(Device&, int milliseconds) override {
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
      if (items_.empty()) return any;
      const int code = items_.front().code;
      items_.pop_front();
      any = true;
      if (code == 0) {
        if (!items_.empty() && items_.front().kind == ScriptItem::kKey) items_.pop_front();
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
  // Snapshots and idle periods at the front of the script.
  void RunDirectives(Device& device) {
    while (!items_.empty() && items_.front().kind != ScriptItem::kKey) {
      const ScriptItem item = items_.front();
      items_.pop_front();
      if (item.kind == ScriptItem::kSnap) {
        Snap(device, item.name);
      } else {
        LogEvent(device, "idle " + std::to_string(item.ms));
        idleUntilMs_ = nowMs_ + item.ms;
      }
    }
  }

  void Snap(Device& device, const std::string& name) {
    const bool written = WriteVisiblePng(device, outDir_ + "/" + name + ".png");
    LogEvent(device, "snap " + name + (written ? "" : " failed"));
  }

  [[noreturn]] void Exhausted(Device& device) {
    Snap(device, "final");
    throw ProgramStop{kExitScriptExhausted, "Key script used up"};
  }

  std::deque<ScriptItem> items_;
  std::string outDir_;
  long long nowMs_ = 0;
  long long idleUntilMs_ = 0;
  int exhaustedTests_ = 0;
};

}  // namespace

DevicePtr CreateHeadlessDevice(const std::string& keyScript, const std::string& outDir) {
  DevicePtr device(new Device);
  device->host = std::make_unique<HeadlessHost>(keyScript, outDir);
  return device;
}
