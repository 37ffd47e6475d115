// The device's core outside drawing and the console: the events log and
// the inspection of pages, colours and time.
#include "device/device.h"

#include <fstream>

#include "device/device_internal.h"

namespace {

constexpr unsigned kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

int PageIndex(const Device& device, int page) {
  return page >= 0 && page < device.pageCount ? page : 0;
}

}  // namespace

void DeviceDeleter::operator()(Device* device) const {
  delete device;
}

void LogEvent(Device& device, const std::string& what) {
  // A window left running for hours in the periodic mode logs its sounds
  // without end; the log keeps the most recent events only.
  constexpr size_t kMostEvents = 200000;
  if (device.events.size() >= kMostEvents)
    device.events.erase(device.events.begin(), device.events.begin() + kMostEvents / 2);
  const long long now = device.host ? device.host->NowMs(device) : 0;
  device.events.push_back(std::to_string(now) + " " + what);
}

void SetWindowTitle(Device& device, const std::string& title) {
  if (device.host) device.host->SetTitle(title);
}

bool EndScreenRecordings(Device& device) {
  return !device.host || device.host->EndRecordings(device);
}

const std::vector<std::string>& DeviceEvents(const Device& device) {
  return device.events;
}

bool WriteDeviceEvents(const Device& device, const std::string& path) {
  std::ofstream out(path);
  for (const std::string& line : device.events) out << line << '\n';
  return static_cast<bool>(out);
}

long long DeviceTimeMs(const Device& device) {
  return device.host ? device.host->NowMs(device) : 0;
}

int PageWidth(const Device& device) {
  return device.width;
}
int PageHeight(const Device& device) {
  return device.height;
}

const unsigned char* PagePixels(const Device& device, int page) {
  const auto& pixels = device.pages[PageIndex(device, page)];
  return pixels.empty() ? nullptr : pixels.data();
}

unsigned StandardColour(int index) {
  return kPalette[index & 15];
}

unsigned DisplayedColour(const Device& device, int pixelValue) {
  if (pixelValue == 0) return kPalette[device.bkColour & 15];
  if (device.maxColour == 1) return 0xFFFFFF;
  return kPalette[pixelValue & 15];
}
