// The screen the program shows, named with its way out in the window's
// title ("Vesper Dome — 3: time and solar data — Escape returns to the
// menu"), from the one table of screens (screens.txt) that the page's Keys
// panel and the README show too. The picture itself says nothing of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct Device;

struct ScreenRow {
  std::string_view id, name, keys, wayOut;
};

inline constexpr ScreenRow kScreens[] = {
#include "shell/screen_table.inc"
};

// The row of the screen `id`; an id the table does not hold does not
// compile.
consteval size_t ScreenIndex(std::string_view id) {
  for (size_t i = 0; i < std::size(kScreens); ++i) {
    if (kScreens[i].id == id) return i;
  }
  throw "no such screen in screens.txt";
}

// "Vesper Dome — NAME — WAY OUT".
std::string ScreenTitle(size_t screen);

// The window's title for the screen (a host without a window ignores it).
void ShowScreenInTitle(Device& device, size_t screen);

// The screen the menu key `key` opens, for the keys 1 to 7; the menu's own
// for any other.
size_t ScreenOfMenuKey(char key);
