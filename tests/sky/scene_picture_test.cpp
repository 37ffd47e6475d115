// Real scenes with the full star catalogue, written as PNG pictures for
// looking at (into sky-pictures/ of the build directory), and checked for
// the things a user who knows the sky looks for first.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "device/graph.h"
#include "hosts/png_writer.h"
#include "programs/scene.h"
#include "shell/compute_positions.h"
#include "sky/projection.h"
#include "sky/star_catalogue.h"
#include "sky_fixture.h"

namespace {

namespace fs = std::filesystem;

// Draws a scene with the real catalogue and writes NAME.png.
class ScenePicture {
 public:
  ScenePicture(const SkyScene& scene, const std::string& name) : screen(scene.graphicsChoice) {
    const fs::path before = fs::current_path();
    fs::current_path(VDOME_DATA_DIR);
    LoadStarCatalogue(screen.state);
    fs::current_path(before);
    SetSceneState(screen.state, scene);
    ComputePositions(screen.state);
    DrawScene(screen.state, screen.dev());
    fs::create_directories(SKY_PICTURE_DIR);
    path = fs::path(SKY_PICTURE_DIR) / (name + ".png");
    written = WriteVisiblePng(screen.dev(), path.string());
  }

  // The catalogue star nearest to (ra hours, dec degrees), if one lies
  // within 0.3 degrees.
  int FindStar(double ra, double dec) const {
    const ObservingState& s = screen.state;
    const double a = ra * 15 * kDeg, d = dec * kDeg;
    const double x = 3 * std::cos(d) * std::cos(a), y = -3 * std::sin(d),
                 z = -3 * std::cos(d) * std::sin(a);
    int best = 0;
    double bestDistance = 3 * 0.3 * kDeg;
    for (int i = 1; i <= s.starCount; ++i) {
      const double dx = s.starX[i].ToDouble() - x, dy = s.starY[i].ToDouble() - y,
                   dz = s.starZ[i].ToDouble() - z;
      const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (distance < bestDistance) bestDistance = distance, best = i;
    }
    return best;
  }

  SkyPoint Where(int slot) const {
    const ObservingState& s = screen.state;
    return ProjectPoint(s, s.starX[slot], s.starY[slot], s.starZ[slot]);
  }

  // A catalogue star that shows: in front, on the screen and its pixel lit.
  bool Shows(double ra, double dec, SkyPoint* where = nullptr) const {
    const int slot = FindStar(ra, dec);
    if (slot == 0) return false;
    const SkyPoint p = Where(slot);
    if (where) *where = p;
    return p.front && p.x > 0 && p.x < screen.state.screenMaxX && p.y > 0 &&
           p.y < screen.state.screenMaxY && screen.Pixel(p.x, p.y) > 0;
  }

  SkyScreen screen;
  fs::path path;
  bool written = false;
};

// Orion rising in the east on a winter evening at 34 N, on all three
// adapters: the belt low above the horizon, Betelgeuse above it and Rigel
// below, the Pleiades and Aldebaran higher up and to the right.
TEST(ScenePictureTest, OrionRisingInTheEastAt34North) {
  for (char adapter : {'1', '2', '3'}) {
    const std::string name = std::string("orion_rising_east_34N_") + (adapter == '1'   ? "ega"
                                                                      : adapter == '2' ? "cga"
                                                                                       : "vga");
    ScenePicture picture(Scene(adapter, 34, 1989, 12, 1, 20.00, 8, '3', 0), name);
    ASSERT_TRUE(picture.written) << picture.path;
    const ObservingState& s = picture.screen.state;
    ASSERT_EQ(s.starCount, 1610);

    SkyPoint alnitak, alnilam, mintaka, betelgeuse, rigel, pleiades, aldebaran;
    EXPECT_TRUE(picture.Shows(5.6793, -1.943, &alnitak)) << name;
    EXPECT_TRUE(picture.Shows(5.6036, -1.202, &alnilam)) << name;
    EXPECT_TRUE(picture.Shows(5.5334, -0.299, &mintaka)) << name;
    EXPECT_TRUE(picture.Shows(5.9195, 7.407, &betelgeuse)) << name;
    EXPECT_TRUE(picture.Shows(5.2423, -8.202, &rigel)) << name;
    EXPECT_TRUE(picture.Shows(3.7914, 24.105, &pleiades)) << name;  // Alcyone
    EXPECT_TRUE(picture.Shows(4.5987, 16.509, &aldebaran)) << name;

    // The belt: three stars in a short line, Alnilam in the middle.
    EXPECT_LT(std::abs(alnitak.x - mintaka.x) + std::abs(alnitak.y - mintaka.y), 60);
    EXPECT_LT(std::abs(2 * alnilam.x - alnitak.x - mintaka.x), 6);
    EXPECT_LT(std::abs(2 * alnilam.y - alnitak.y - mintaka.y), 6);
    // Facing east, north is to the left: Orion rises on its side, the belt
    // upright with Mintaka (the westernmost) on top, Betelgeuse to the left
    // of it and Rigel to the right.
    EXPECT_LT(mintaka.y, alnitak.y);
    EXPECT_LT(betelgeuse.x, alnilam.x);
    EXPECT_GT(rigel.x, alnilam.x);
    // Low in the sky: within the lowest third of the picture.
    EXPECT_GT(alnilam.y, s.screenMaxY * 2 / 3);
    // The Pleiades and Aldebaran have risen before Orion: higher, and to
    // the left, being further north.
    EXPECT_LT(pleiades.y, aldebaran.y);
    EXPECT_LT(aldebaran.y, alnilam.y);
    EXPECT_LT(pleiades.x, alnilam.x);
    EXPECT_LT(aldebaran.x, alnilam.x);
    // Night: a black sky on every adapter.
    EXPECT_EQ(GetBkColor(picture.screen.dev()), 0);
  }
}

// Overhead at 52 N at midnight in December, facing north: Capella a few
// degrees south-west of the zenith (up and to the left of the centre),
// Menkalinan just south of it, Mirfak in Perseus to the west (left).
TEST(ScenePictureTest, OverheadAt52NorthAtMidnight) {
  ScenePicture picture(Scene('1', 52, 1989, 12, 21, 0.00, 0, '1', 90), "overhead_52N_midnight_ega");
  ASSERT_TRUE(picture.written);
  const ObservingState& s = picture.screen.state;
  SkyPoint capella, menkalinan, mirfak;
  EXPECT_TRUE(picture.Shows(5.2782, 45.998, &capella));
  EXPECT_TRUE(picture.Shows(5.9921, 44.947, &menkalinan));
  EXPECT_TRUE(picture.Shows(3.4054, 49.861, &mirfak));
  const int cx = s.screenMaxX / 2, cy = s.screenMaxY / 2;
  EXPECT_LT(std::hypot(capella.x - cx, capella.y - cy), 100);
  EXPECT_LT(capella.x, cx);
  EXPECT_LT(capella.y, cy);
  EXPECT_LT(std::abs(menkalinan.x - cx), 15);
  EXPECT_LT(menkalinan.y, cy - 30);
  EXPECT_LT(mirfak.x, cx - 150);
  EXPECT_LT(std::abs(mirfak.y - cy), 40);
}

// A daylit sky at 34 N facing west half an hour before sunset two days
// after the new Moon of March 1989: the Sun low in the west, a thin waxing
// crescent high above it, lit on its right.
TEST(ScenePictureTest, DaylitSkyWithTheSunAndACrescentMoon) {
  for (char adapter : {'1', '2', '3'}) {
    const std::string name = std::string("daylit_sun_crescent_34N_") + (adapter == '1'   ? "ega"
                                                                        : adapter == '2' ? "cga"
                                                                                         : "vga");
    ScenePicture picture(Scene(adapter, 34, 1989, 3, 9, 17.30, 8, '4', 0), name);
    ASSERT_TRUE(picture.written);
    const ObservingState& s = picture.screen.state;
    EXPECT_EQ(s.phaseWord, "Waxing");
    EXPECT_LT(s.illuminatedFraction.ToDouble(), 0.15);
    ASSERT_EQ(s.bodyInView[kSun], 1);
    ASSERT_EQ(s.bodyInView[kMoon], 1);
    const int sx = s.bodyScreenX[kSun], sy = s.bodyScreenY[kSun];
    const int mx = s.bodyScreenX[kMoon], my = s.bodyScreenY[kMoon];
    EXPECT_LT(my, sy);  // the Moon stands higher than the Sun
    // The Sun's disc (on CGA every colour but 0 shows as colour 1).
    EXPECT_EQ(picture.screen.Pixel(sx, sy), adapter == '2' ? 1 : s.sunColour) << name;
    EXPECT_EQ(picture.screen.Pixel(sx + 10, sy), adapter == '2' ? 1 : s.sunColour) << name;
    // Light blue by day on EGA; VGA's day sky is black.
    EXPECT_EQ(GetBkColor(picture.screen.dev()), adapter == '1' ? 9 : 0) << name;
    // The symbol turns the terminator upright: a waxing crescent seen from
    // the north is lit on the right, where the Sun is below it in the west.
    EXPECT_GT(sx, mx - 15);
    // Across the middle rows, inside the outline, only a thin band at the
    // right is lit.
    const int lit = adapter == '2' ? 1 : 15;
    int litCount = 0, litLeftOfRim = 0;
    for (int y = my - 2; y <= my + 2; ++y) {
      for (int x = mx - 13; x <= mx + 13; ++x) {
        if (picture.screen.Pixel(x, y) != lit) continue;
        ++litCount;
        if (x < mx + 9) ++litLeftOfRim;
      }
    }
    EXPECT_GT(litCount, 0) << name;
    EXPECT_EQ(litLeftOfRim, 0) << name;
  }
}

}  // namespace
