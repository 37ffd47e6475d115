#include "screens_fixture.h"

#include <filesystem>

#include "astro/body_tables.h"
#include "device/graph.h"
#include "hosts/png_writer.h"
#include "shell/menu_bar.h"

void ShowPatternSky(Screen& screen) {
  ObservingState& s = screen.state;
  Device& d = screen.device();
  FillBodyTables(s);
  SetViewPort(d, 0, 0, s.screenMaxX, s.screenMaxY, kClipOn);
  for (int y = 0; y <= s.screenMaxY; y += 7) {
    for (int x = (y * 3) % 11; x <= s.screenMaxX; x += 11) PutPixel(d, x, y, kLightBlue);
  }
  GetImage(d, s.menuLeft, s.menuTop, s.menuRight, s.menuBottom, s.menuImage.data());
  DrawMenuBar(s, d);
}

void SavePicture(Screen& screen, const std::string& name) {
  std::filesystem::create_directories(SCREEN_PICTURE_DIR);
  WriteVisiblePng(screen.device(), std::string(SCREEN_PICTURE_DIR) + "/" + name + ".png");
}
