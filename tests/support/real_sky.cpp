#include "support/real_sky.h"

#include "astro/body_tables.h"
#include "device/device.h"
#include "device/graph.h"
#include "shell/compute_positions.h"
#include "shell/menu_bar.h"
#include "sky/star_catalogue.h"

std::vector<unsigned char> PageCopy(const Device& device) {
  const unsigned char* pixels = PagePixels(device, 0);
  return std::vector<unsigned char>(pixels, pixels + PageWidth(device) * PageHeight(device));
}

void ShowRealSky(Screen& screen, const SkyScene& scene) {
  ObservingState& s = screen.state;
  Device& d = screen.device();
  LoadStarCatalogue(s);
  FillBodyTables(s);
  SetSceneState(s, scene);
  ComputePositions(s);
  DrawScene(s, d);
  GetImage(d, s.menuLeft, s.menuTop, s.menuRight, s.menuBottom, s.menuImage.data());
  DrawMenuBar(s, d);
}
