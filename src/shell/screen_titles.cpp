#include "shell/screen_titles.h"

#include "device/device.h"

std::string ScreenTitle(size_t screen) {
  const ScreenRow& row = kScreens[screen];
  return "Vesper Dome \u2014 " + std::string(row.name) + " \u2014 " + std::string(row.wayOut);
}

void ShowScreenInTitle(Device& device, size_t screen) {
  SetWindowTitle(device, ScreenTitle(screen));
}

size_t ScreenOfMenuKey(char key) {
  switch (key) {
    case '1':
      return ScreenIndex("remove-menu");
    case '2':
      return ScreenIndex("options");
    case '3':
      return ScreenIndex("time-table");
    case '4':
      return ScreenIndex("constellations");
    case '5':
      return ScreenIndex("planets");
    case '6':
      return ScreenIndex("scrolling");
    case '7':
      return ScreenIndex("moon");
    default:
      return ScreenIndex("menu");
  }
}
