// make_moon_outlines MOON.PNG OUTDIR
// Writes moon.dat (the Moon view's outlines) and mface.dat (the title
// screen's Moon face) from an equirectangular albedo map of the Moon, and
// reports what it measured: the part of the disc the maria cover, the
// vertices and dividing lines, and for each sea seed of the Moon view the
// sea it lies in and how far it is from the nearest line.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "moon_outline_maker.h"

namespace {

// The first vertex of moon.dat, the reference point of the Moon view's
// mapping: it puts the disc centre at file point (335.4, 173.7).
constexpr int kReferenceX = 312, kReferenceY = 193;
// The face's limb across, in file pixels: 32 pixels on the screen, so
// that the face (centred at 24 % of the width) ends a few pixels left of
// the title "Vesper Dome" in the large stroked font.
constexpr double kFaceRadius = 80;

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_moon_outlines MOON.PNG OUTDIR\n";
    return 2;
  }
  GreyImage map;
  if (!ReadGreyPng(argv[1], map)) {
    std::cerr << "make_moon_outlines: cannot read " << argv[1] << " as PNG\n";
    return 2;
  }
  const MoonPose pose = MoonViewPose(kReferenceX, kReferenceY);
  const MoonOutlines moon = MakeMoonOutlines(map, pose, MoonOutlineOptions{});
  if (moon.unplacedCuts > 0) {
    std::cerr << "make_moon_outlines: " << moon.unplacedCuts
              << " cuts between seas met no outline\n";
    return 1;
  }
  const std::vector<Polyline2> face = MakeMoonFace(moon, pose, kFaceRadius);
  const std::string dir = argv[2];
  if (!WriteText(dir + "/moon.dat", OutlineFileText(kReferenceX, kReferenceY, moon.lines)) ||
      !WriteText(dir + "/mface.dat",
                 OutlineFileText(face[0].points[0].first, face[0].points[0].second, face))) {
    std::cerr << "make_moon_outlines: cannot write into " << dir << "\n";
    return 1;
  }
  std::printf(
      "make_moon_outlines: maria cover %.1f %% of the disc; %zu polylines, %d of them "
      "dividing lines, %d vertices\n",
      100 * moon.mareFraction, moon.lines.size(), moon.dividingLines, moon.vertexCount);
  // The seeds as the Moon view moves them, in file pixels (s = 402/639).
  const double s = 402.0 / 639.0;
  const struct {
    const char* name;
    double x, y;
  } seeds[] = {{"P1 + 5", 152 + 5 / s, 139},   {"P2 - 15", 518 - 15 / s, 174},
               {"P3 - 5", 518 - 5 / s, 129},   {"P4 + 5", 489 + 5 / s, 129},
               {"P5 - 10", 383 - 10 / s, 159}, {"P6 - 10", 327 - 10 / s, 247}};
  for (const auto& seed : seeds) {
    const SeedPlace place = PlaceOfSeed(moon, seed.x, seed.y);
    std::printf("  seed %-8s (%.1f, %.1f): %s, %.1f file pixels from the nearest line\n", seed.name,
                seed.x, seed.y, place.sea.empty() ? "in no sea" : place.sea.c_str(), place.margin);
  }
  return 0;
}
