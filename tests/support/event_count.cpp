#include "support/event_count.h"

#include "device/device.h"

int CountEvents(const Device& device, const std::string& word) {
  int count = 0;
  for (const std::string& event : DeviceEvents(device))
    count += event.find(word) != std::string::npos;
  return count;
}

int CountEventsEnding(const Device& device, const std::string& tail) {
  int count = 0;
  for (const std::string& event : DeviceEvents(device)) {
    count += event.size() >= tail.size() &&
             event.compare(event.size() - tail.size(), tail.size(), tail) == 0;
  }
  return count;
}
