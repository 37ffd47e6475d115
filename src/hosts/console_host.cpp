#include "hosts/console_host.h"

#include <cstring>
#include <memory>
#include <thread>

#include "common/io_error.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "hosts/hosts.h"

ConsoleHost::ConsoleHost() : terminal_(OpenTerminal()), start_(std::chrono::steady_clock::now()) {}

ConsoleHost::~ConsoleHost() {
  CloseTerminal(terminal_);
}

bool ConsoleHost::OpenScreen(Device&, std::string& reason) {
  reason = "the console has no graphics screen";
  return false;
}

int ConsoleHost::NextKey(Device&, bool wait) {
  int key = TerminalReadKey(terminal_, wait);
  CheckWrites();
  // At the end of input nobody is left to press a key: the program ends
  // as when its window is closed.
  if (key == kInputEnded) {
    if (!wait) return -1;
    throw ProgramStop{kExitNormal, ""};
  }
  return key;
}

void ConsoleHost::Delay(Device&, int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

long long ConsoleHost::NowMs(const Device&) const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void ConsoleHost::TextClear(Device& device) {
  SyncWindow(device);
  TerminalClear(terminal_);
  CheckWrites();
}

void ConsoleHost::TextGoto(Device& device, int column, int row) {
  SyncWindow(device);
  TerminalGoto(terminal_, column, row);
  CheckWrites();
}

void ConsoleHost::TextWrite(Device& device, const std::string& text) {
  SyncWindow(device);
  TerminalWrite(terminal_, text);
  CheckWrites();
}

void ConsoleHost::TextStatus(Device& device) {
  TerminalStatus(terminal_, device.statusLine);
  CheckWrites();
}

bool ConsoleHost::TextReadLine(Device& device, std::string& line) {
  SyncWindow(device);
  const bool read = TerminalReadLine(terminal_, line);
  CheckWrites();
  return read;
}

void ConsoleHost::SyncWindow(const Device& device) {
  TerminalFollowWindow(terminal_, device.windowLeft, device.windowTop, device.windowRight,
                       device.windowBottom);
  CheckWrites();
}

// Text that did not reach the screen (a full disk, a closed pipe or
// output) stops the program like any failed write.
void ConsoleHost::CheckWrites() {
  const int error = terminal_.writeError;
  if (error == 0) return;
  StopForFileError(error, FileAccess::kWrite,
                   std::string("standard output: write error (") + std::strerror(error) + ")");
}

DevicePtr CreateConsoleDevice() {
  DevicePtr device(new Device);
  device->host = std::make_unique<ConsoleHost>();
  return device;
}
