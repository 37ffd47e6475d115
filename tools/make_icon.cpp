// make_icon OUTDIR NAME SIZE...: the program's icon, the Moon as the Moon
// view draws it, written as OUTDIR/SIZE/NAME.png for each SIZE (pixels).
//
// The picture is drawn on the headless device by the program's own
// routines: the Moon's position and phase for a fixed evening through the
// engine, the phase disc in the Moon view's dialog box, the outlines of
// moon.dat (read from the current directory) and the sea tints of the lit
// side. The screen's pixels are not square (640 × 350 shown at 4:3), so
// the disc is resampled from display coordinates: each icon pixel averages
// 8 × 8 samples, and the samples outside the disc are transparent.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "astro/body_tables.h"
#include "common/program_stop.h"
#include "device/device.h"
#include "device/graph.h"
#include "programs/scene.h"
#include "screens/moon_view.h"
#include "shell/compute_positions.h"
#include "shell/graphics_start.h"
#include "shell/menu_layout.h"
#include "sky/moon_phase_picture.h"
#include "state/observing_state.h"

namespace {

constexpr int kSamples = 8;  // per icon pixel, along each axis

// The Moon view for the evening of 9 December 1989 at 34° N, 20:00 Pacific
// time: the Moon waxing gibbous, three days before full.
SkyScene IconEvening() {
  SkyScene scene;
  scene.graphicsChoice = '3';
  scene.latitude = 34_r;
  scene.year = 1989;
  scene.month = 12_r;
  scene.day = 9_r;
  scene.clock = 20_r;
  scene.timeZone = 8_r;
  scene.horizonChoice = '3';
  return scene;
}

struct Disc {
  int centreX = 0, centreY = 0;  // screen pixels
  int radius = 0;                // along x; the device draws it radius × aspect tall
  double aspect = 1;             // rows per display unit (yasp / 10000)
};

// The Moon view's picture in the dialog box: the phase disc as the view
// places it, then its outlines and seas.
Disc DrawMoon(ObservingState& state, Device& device) {
  SetViewPort(device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom,
              kClipOn);
  const MoonPhaseParameters phase = MoonViewPhaseParameters(state);
  const int cx = (state.dialogRight - state.dialogLeft) / 2;
  const int cy = (state.dialogBottom - state.dialogTop) / 2;
  const int radius = state.dialogRight / 4;
  SetColor(device, kWhite);
  DrawMoonPhase(state, device, cx, cy, radius, phase.rotationA, phase.rotationB, phase.rotationC,
                phase.terminatorAngle, phase.fillSide, phase.fillWanted);

  DrawMoonFeatures(state, device);
  SetViewPort(device, 0, 0, state.screenMaxX, state.screenMaxY, kClipOn);

  int xasp = 0, yasp = 0;
  GetAspectRatio(device, xasp, yasp);
  Disc disc;
  disc.centreX = state.dialogLeft + cx;
  disc.centreY = state.dialogTop + cy;
  disc.radius = radius;
  disc.aspect = double(xasp) / yasp;
  return disc;
}

// RGBA pixels of a size × size icon: the disc fills it but for a small
// margin.
std::vector<unsigned char> ResampleDisc(const Device& device, const Disc& disc, int size) {
  const double half = (disc.radius + 1) * 1.04;  // display units from the centre to an edge
  const double limit = (disc.radius + 0.5) * (disc.radius + 0.5);
  const unsigned char* page = PagePixels(device, 0);
  const int width = PageWidth(device), height = PageHeight(device);
  std::vector<unsigned char> rgba(size_t(size) * size * 4);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      double r = 0, g = 0, b = 0;
      int inside = 0;
      for (int sj = 0; sj < kSamples; ++sj) {
        for (int si = 0; si < kSamples; ++si) {
          const double u = ((i + (si + 0.5) / kSamples) / size * 2 - 1) * half;
          const double v = ((j + (sj + 0.5) / kSamples) / size * 2 - 1) * half;
          if (u * u + v * v > limit) continue;
          const int x = int(std::lround(disc.centreX + u));
          const int y = int(std::lround(disc.centreY + v * disc.aspect));
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          const unsigned colour = DisplayedColour(device, page[y * width + x]);
          r += (colour >> 16) & 0xff;
          g += (colour >> 8) & 0xff;
          b += colour & 0xff;
          ++inside;
        }
      }
      unsigned char* out = &rgba[(size_t(j) * size + i) * 4];
      if (inside > 0) {
        out[0] = static_cast<unsigned char>(std::lround(r / inside));
        out[1] = static_cast<unsigned char>(std::lround(g / inside));
        out[2] = static_cast<unsigned char>(std::lround(b / inside));
        out[3] = static_cast<unsigned char>(std::lround(255.0 * inside / (kSamples * kSamples)));
      }
    }
  }
  return rgba;
}

bool WriteRgbaPng(const std::string& path, const std::vector<unsigned char>& rgba, int size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
      png_write_row(png, const_cast<unsigned char*>(&rgba[size_t(y) * size * 4]));
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_icon OUTDIR NAME SIZE...\n";
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path outDir = argv[1];
  const std::string name = argv[2];
  try {
    DevicePtr device = CreateHeadlessDevice("", ".");
    ObservingState state;
    state.graphicsChoice = '3';
    StartGraphics(state, *device);
    FillBodyTables(state);
    LayoutMenuAndDialog(state, *device);
    SetSceneState(state, IconEvening());
    ComputePositions(state);
    ClearDevice(*device);
    const Disc disc = DrawMoon(state, *device);
    for (int k = 3; k < argc; ++k) {
      const int size = std::atoi(argv[k]);
      if (size < 16 || size > 1024) {
        std::cerr << "make_icon: SIZE must be from 16 to 1024 pixels, not " << argv[k] << "\n";
        return 2;
      }
      const fs::path folder = outDir / std::to_string(size);
      fs::create_directories(folder);
      const fs::path path = folder / (name + ".png");
      if (!WriteRgbaPng(path.string(), ResampleDisc(*device, disc, size), size)) {
        std::cerr << "make_icon: cannot write " << path << "\n";
        return 1;
      }
    }
  } catch (const ProgramStop& stop) {
    std::cerr << stop.message << "\n";
    return stop.exitCode;
  } catch (const fs::filesystem_error& e) {
    std::cerr << "make_icon: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
