// The committed moon.dat and mface.dat, drawn with the real device, and
// the generator that makes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "hosts/png_writer.h"
#include "moon_outline_maker.h"
#include "screens/moon_face.h"
#include "screens/moon_seas.h"
#include "screens/outline_file.h"
#include "screens/outline_mapping.h"
#include "support/ega_state.h"
#include "support/pixel_count.h"
#include "support/temp_directory.h"

namespace {

const char* const kMoonPng = "/usr/share/stellarium/textures/moon.png";

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The vertices of an outline file, polyline by polyline (the lone first
// vertex is the first "polyline").
std::vector<std::vector<std::pair<int, int>>> Polylines(const std::string& path) {
  const std::vector<std::string> lines = Lines(path);
  std::vector<std::vector<std::pair<int, int>>> polylines(1);
  for (size_t i = 0; i < lines.size();) {
    if (lines[i] == " ") {
      polylines.emplace_back();
      ++i;
      continue;
    }
    polylines.back().push_back({OutlineLineValue(lines[i]), OutlineLineValue(lines[i + 1])});
    i += 2;
  }
  return polylines;
}

TEST(CommittedMoonFiles, AreCleanOutlineFiles) {
  for (const char* name : {"moon.dat", "mface.dat"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> lines = Lines(std::string(VDOME_DATA_DIR) + "/" + name);
    ASSERT_GT(lines.size(), 40u);
    size_t coordinates = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == " ") {
        EXPECT_NE(i, 1u);
        EXPECT_EQ(coordinates % 2, 0u) << "a pen lift between x and y, line " << i + 1;
        continue;
      }
      // Every other line is a number that reads as itself.
      EXPECT_EQ(std::to_string(OutlineLineValue(lines[i])), lines[i]) << "line " << i + 1;
      ++coordinates;
    }
    EXPECT_EQ(coordinates % 2, 0u);
    EXPECT_EQ(lines[2], " ");  // the first vertex stands alone
  }
  EXPECT_EQ(Lines(std::string(VDOME_DATA_DIR) + "/moon.dat")[0], "312");
  EXPECT_EQ(Lines(std::string(VDOME_DATA_DIR) + "/moon.dat")[1], "193");
}

// The adapters' layouts: the device's aspect ratio, the screen and the
// dialog box as the start-up fixes them.
struct Adapter {
  const char* name;
  int driver, mode;
  int maxY;
  int dialogTop, dialogBottom;
};
const Adapter kAdapters[] = {
    {"EGA", kDriverEga, 1, 349, kEgaDialog.top, kEgaDialog.bottom},
    {"CGA", kDriverCga, 4, 199, 6, 192},
    {"VGA", kDriverVga, 1, 349, kEgaDialog.top, kEgaDialog.bottom},
};

ObservingState StateFor(const Adapter& a) {
  // The dialog box keeps its columns on every adapter; its rows and the
  // screen's height are the adapter's.
  ObservingState state = EgaDialogState();
  state.graphDriver = static_cast<int16_t>(a.driver);
  state.screenMaxY = static_cast<int16_t>(a.maxY);
  state.verticalScale = a.driver == kDriverEga ? 1_r : Real48(a.maxY) / Real48(350);
  state.dialogTop = static_cast<int16_t>(a.dialogTop);
  state.dialogBottom = static_cast<int16_t>(a.dialogBottom);
  return state;
}

TEST(CommittedMoonFiles, MoonFitsTheDiscOnEveryAdapter) {
  const auto polylines = Polylines(std::string(VDOME_DATA_DIR) + "/moon.dat");
  const MoonPose pose = MoonViewPose(312, 193);
  for (const Adapter& adapter : kAdapters) {
    SCOPED_TRACE(adapter.name);
    TempDirectory dir;
    DevicePtr device = CreateHeadlessDevice("", dir.path().string());
    InitGraph(*device, adapter.driver, adapter.mode, "");
    int xasp = 0, yasp = 0;
    GetAspectRatio(*device, xasp, yasp);
    const ObservingState state = StateFor(adapter);
    OutlineMapping m = MoonViewMapping(state);
    AnchorOutlineMapping(m, polylines[0][0].first, polylines[0][0].second);
    // The disc as the Moon view draws it.
    const double cx = (state.dialogRight - state.dialogLeft) / 2,
                 cy = (state.dialogBottom - state.dialogTop) / 2;
    const double rx = state.dialogRight / 4, ry = rx * xasp / yasp;
    // The projected limb lands on the disc's outline within 1.5 pixels…
    for (int k = 0; k < 72; ++k) {
      const double a = 2 * M_PI * k / 72;
      int x = 0, y = 0;
      MapOutlinePoint(m, static_cast<int>(std::lround(pose.centreX + pose.radiusX * std::cos(a))),
                      static_cast<int>(std::lround(pose.centreY + pose.radiusY * std::sin(a))), x,
                      y);
      EXPECT_NEAR(x, cx + rx * std::cos(a), 1.5) << k;
      EXPECT_NEAR(y, cy + ry * std::sin(a), 1.5) << k;
    }
    // … and every vertex of the outlines lies on the disc.
    for (size_t p = 1; p < polylines.size(); ++p)
      for (auto [fx, fy] : polylines[p]) {
        int x = 0, y = 0;
        MapOutlinePoint(m, fx, fy, x, y);
        const double u = (x - cx) / (rx + 1), v = (y - cy) / (ry + 1);
        EXPECT_LT(u * u + v * v, 1.0) << fx << "," << fy;
      }
  }
}

// The Moon view's picture on EGA: a lit disc, the outlines in colour 0,
// then each phase's seeds filled in light blue.
class MoonView : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(VDOME_DATA_DIR);
    device = CreateHeadlessDevice("", dir.path().string());
    InitGraph(*device, kDriverEga, 1, "");
    ASSERT_EQ(GraphResult(*device), kGrOk);
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  // Draws the lit disc and the outlines; returns the mapping used.
  OutlineMapping DrawLitMoon() {
    ClearDevice(*device);
    SetViewPort(*device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom,
                1);
    SetColor(*device, kWhite);
    Circle(*device, cx, cy, radius);
    SetFillStyle(*device, kSolidFill, kWhite);
    FloodFill(*device, cx, cy, kWhite);
    SetColor(*device, kBlack);
    OutlineMapping m = MoonViewMapping(state);
    DrawOutlineFile(*device, "moon.dat", m);
    SetColor(*device, kWhite);
    return m;
  }
  // Pixels of `colour` in the dialog's viewport.
  int Count(int colour) {
    return CountDrawnPixels(*device, 0, 0, state.dialogRight - state.dialogLeft,
                            state.dialogBottom - state.dialogTop, colour);
  }

  std::filesystem::path previous = std::filesystem::current_path();
  TempDirectory dir;
  DevicePtr device;
  ObservingState state = StateFor(kAdapters[0]);
  const int cx = 201, cy = 148, radius = 130;
};

TEST_F(MoonView, EachSeedFillsItsOwnSeaAndStopsAtItsEdge) {
  // The seas as the generator found them, to tell where each fill went.
  GreyImage map;
  const bool haveMap = ReadGreyPng(kMoonPng, map);
  const MoonPose pose = MoonViewPose(312, 193);
  const MoonOutlines seas =
      haveMap ? MakeMoonOutlines(map, pose, MoonOutlineOptions{}) : MoonOutlines{};
  const double discArea = M_PI * radius * radius * 0.7292;
  const struct {
    const char* phase;
    std::vector<const char*> seas;
  } phases[] = {
      {"Waxing", {"Mare Fecunditatis", "Mare Crisium", "Mare Vaporum", "Mare Nubium"}},
      {"Waning", {"Oceanus Procellarum", "Mare Crisium"}},
  };
  for (const auto& phase : phases) {
    SCOPED_TRACE(phase.phase);
    const OutlineMapping m = DrawLitMoon();
    const int lit = Count(15);
    EXPECT_NEAR(lit, discArea, discArea * 0.08);
    const std::vector<OutlinePoint> seeds = SeaSeeds(MapSeaPoints(m), phase.phase);
    ASSERT_EQ(seeds.size(), phase.seas.size());
    for (size_t k = 0; k < seeds.size(); ++k) {
      SCOPED_TRACE(phase.seas[k]);
      // Lit, and not yet tinted by an earlier seed's fill: a sea of its own.
      ASSERT_EQ(GetPixel(*device, seeds[k].x, seeds[k].y), 15);
      // Each seed in a colour of its own first, to measure its fill alone.
      const int colour = 10 + static_cast<int>(k);
      SetFillStyle(*device, kSolidFill, colour);
      FloodFill(*device, seeds[k].x, seeds[k].y, kBlack);
      const int filled = Count(colour);
      const double fraction = filled / discArea;
      RecordProperty(std::string(phase.phase) + "_" + phase.seas[k], std::to_string(fraction));
      std::printf("%s seed in %s: %.4f of the disc\n", phase.phase, phase.seas[k], fraction);
      EXPECT_GT(fraction, 0.004);
      EXPECT_LT(fraction, 0.09);
      if (!haveMap) continue;
      // Nearly all tinted pixels lie in the seed's own sea, as the
      // generator parted the seas; the rest are edge pixels of highland.
      int own = 0, other = 0, all = 0;
      for (int y = 0; y <= state.dialogBottom - state.dialogTop; ++y)
        for (int x = 0; x <= state.dialogRight - state.dialogLeft; ++x) {
          if (GetPixel(*device, x, y) != colour) continue;
          ++all;
          const double fx = (x - m.halfW + m.offsetX + 0.5) / m.scale.ToDouble();
          const double fy = (y - m.halfH + m.offsetY + 0.5) / m.scale.ToDouble();
          const std::string sea = PlaceOfSeed(seas, fx, fy).sea;
          own += sea == phase.seas[k];
          other += !sea.empty() && sea != phase.seas[k];
        }
      EXPECT_GT(own, all * 85 / 100) << own << " of " << all;
      EXPECT_LT(other, all * 2 / 100 + 1) << other << " of " << all;
    }
    // Then light blue, as the Moon view tints them.
    SetFillStyle(*device, kSolidFill, kLightBlue);
    for (const OutlinePoint& seed : seeds) FloodFill(*device, seed.x, seed.y, kBlack);
    const std::string png = std::string(VDOME_TEST_OUTPUT) + "/moon_view_" + phase.phase + ".png";
    EXPECT_TRUE(WritePagePng(*device, 0, png)) << png;
  }
}

TEST(MoonFace, IsRoundAndStaysClearOfTheTitleTextOnEveryAdapter) {
  TempDirectory dir;  // for the device; it gives back the current directory
  std::filesystem::current_path(VDOME_DATA_DIR);
  for (const Adapter& adapter : kAdapters) {
    SCOPED_TRACE(adapter.name);
    DevicePtr device = CreateHeadlessDevice("", dir.path().string());
    InitGraph(*device, adapter.driver, adapter.mode, "");
    ObservingState state = StateFor(adapter);
    SetColor(*device, GetMaxColor(*device) < 15 ? 1 : 15);
    DrawMoonFace(state, *device);
    int left = 640, right = -1, top = 350, bottom = -1;
    for (int y = 0; y <= adapter.maxY; ++y)
      for (int x = 0; x <= 639; ++x)
        if (GetPixel(*device, x, y)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    int xasp = 0, yasp = 0;
    GetAspectRatio(*device, xasp, yasp);
    // Round on the 4:3 screen, centred at 24 % across; down, where the
    // face mapping puts the file's screen centre (174).
    const OutlineMapping m = MoonFaceMapping(state);
    int cx = 0, cy = 0;
    MapOutlinePoint(m, 319, 174, cx, cy);
    EXPECT_NEAR((left + right) / 2.0, 153, 2);
    EXPECT_NEAR((top + bottom) / 2.0, cy, 2);
    EXPECT_NEAR((bottom - top) / double(right - left), double(xasp) / yasp, 0.05);
    // The title lines, centred at x 319: none may come near the face.
    const int ty = Trunc(Real48(adapter.maxY) * 0.4_r);
    const struct {
      int font, size, y;
      const char* text;
    } title[] = {
        {kTriplexFont, 4, ty, "Vesper Dome"},
        {kSmallFont, 4, ty + 30, "a planetarium program by"},
        {kSmallFont, 6, ty + 50, "WWWWWWWWWWWWWWWWWWWWWWWWWW"},
        {kSmallFont, 4, ty + 70, "Version 2.0"},
        {kSmallFont, 4, ty + 90, "WWWWWWWWWWWWWWWWWWWWWWWWWW"},
        {kSmallFont, 5, Trunc(Real48(adapter.maxY) * 0.9_r), "[PRESS ANY KEY TO CONTINUE]"}};
    for (const auto& line : title) {
      SetTextStyle(*device, line.font, 0, line.size);
      const int w = TextWidth(*device, line.text), h = TextHeight(*device, line.text);
      const bool apart = 319 - w / 2 > right + 4 || line.y + h / 2 < top || line.y - h / 2 > bottom;
      EXPECT_TRUE(apart) << line.text << " from x " << 319 - w / 2;
    }
    if (adapter.driver == kDriverEga) {
      EXPECT_TRUE(WritePagePng(*device, 0, std::string(VDOME_TEST_OUTPUT) + "/moon_face.png"));
    }
  }
}

// --- The generator on a small map in the source format ---------------------------------

TEST(MoonOutlineMaker, ProjectsTheNearSideNorthUpWithCrisiumOnTheRight) {
  MoonPose pose = MoonViewPose(312, 193);
  pose.subObserverLongitude = pose.subObserverLatitude = pose.turn = 0;
  double x = 0, y = 0, lon = 0, lat = 0;
  ASSERT_TRUE(MoonToFile(pose, 0, 0, x, y));
  EXPECT_NEAR(x, pose.centreX, 1e-9);
  EXPECT_NEAR(y, pose.centreY, 1e-9);
  ASSERT_TRUE(MoonToFile(pose, 59.1, 17.0, x, y));  // Mare Crisium
  EXPECT_GT(x, pose.centreX + 0.8 * pose.radiusX);
  EXPECT_LT(y, pose.centreY);
  ASSERT_TRUE(MoonToFile(pose, 0, 90, x, y));
  EXPECT_NEAR(y, pose.centreY - pose.radiusY, 1e-6);
  EXPECT_FALSE(MoonToFile(pose, 180, 0, x, y));
  // The tilt brings the north-western limb into view and turns the picture.
  pose = MoonViewPose(312, 193);
  ASSERT_TRUE(FileToMoon(pose, pose.centreX, pose.centreY, lon, lat));
  EXPECT_NEAR(lon, -2, 1e-9);
  EXPECT_NEAR(lat, 6, 1e-9);
  ASSERT_TRUE(MoonToFile(pose, 30, -20, x, y));
  ASSERT_TRUE(FileToMoon(pose, x, y, lon, lat));
  EXPECT_NEAR(lon, 30, 1e-9);
  EXPECT_NEAR(lat, -20, 1e-9);
}

TEST(MoonOutlineMaker, PartsTwoSeasAtTheirNeckAndDropsACrater) {
  GreyImage map;
  ASSERT_TRUE(ReadGreyPng(std::string(VDOME_FIXTURES) + "/two_seas.png", map));
  EXPECT_EQ(map.width, 256);
  // Longitude 0 is the centre column, east to the right: the sample's seas
  // lie at Serenitatis and Tranquillitatis, east of the centre.
  EXPECT_LT(MapGrey(map, 17.5, 28.0), 60);
  EXPECT_LT(MapGrey(map, 31.4, 8.5), 60);
  EXPECT_GT(MapGrey(map, -17.5, 28.0), 150);
  MoonPose pose = MoonViewPose(312, 193);
  pose.subObserverLongitude = pose.subObserverLatitude = pose.turn = 0;
  const MoonOutlines moon = MakeMoonOutlines(map, pose, MoonOutlineOptions{});
  EXPECT_GT(moon.mareFraction, 0.03);
  EXPECT_LT(moon.mareFraction, 0.10);
  // One outline round both seas and their channel, one line across the
  // channel; the crater is too small to be a sea.
  ASSERT_EQ(moon.lines.size(), 2u);
  EXPECT_EQ(moon.dividingLines, 1);
  const auto& outline = moon.lines[0].points;
  EXPECT_EQ(outline.front(), outline.back());
  const auto& cut = moon.lines[1].points;
  ASSERT_EQ(cut.size(), 2u);
  // The dividing line's ends are vertices of the outline.
  for (const auto& end : cut)
    EXPECT_NE(std::find(outline.begin(), outline.end(), end), outline.end());
  double sx = 0, sy = 0, tx = 0, ty = 0;
  MoonToFile(pose, 17.5, 28.0, sx, sy);
  MoonToFile(pose, 31.4, 8.5, tx, ty);
  EXPECT_EQ(PlaceOfSeed(moon, sx, sy).sea, "Mare Serenitatis");
  EXPECT_EQ(PlaceOfSeed(moon, tx, ty).sea, "Mare Tranquillitatis");
  EXPECT_GT(PlaceOfSeed(moon, sx, sy).margin, 15);
  // The line lies between the two seas.
  const double mx = (cut[0].first + cut[1].first) / 2.0, my = (cut[0].second + cut[1].second) / 2.0;
  EXPECT_GT((mx - sx) * (tx - sx) + (my - sy) * (ty - sy), 0);
  EXPECT_GT((mx - tx) * (sx - tx) + (my - ty) * (sy - ty), 0);
}

TEST(CommittedData, MoonFilesRegenerateToTheSameBytes) {
  GreyImage map;
  if (!ReadGreyPng(kMoonPng, map)) GTEST_SKIP() << "stellarium-data is not installed";
  const MoonPose pose = MoonViewPose(312, 193);
  const MoonOutlines moon = MakeMoonOutlines(map, pose, MoonOutlineOptions{});
  const std::vector<Polyline2> face = MakeMoonFace(moon, pose, 80);
  std::ifstream moonIn(std::string(VDOME_DATA_DIR) + "/moon.dat", std::ios::binary);
  std::ifstream faceIn(std::string(VDOME_DATA_DIR) + "/mface.dat", std::ios::binary);
  std::stringstream moonText, faceText;
  moonText << moonIn.rdbuf();
  faceText << faceIn.rdbuf();
  EXPECT_EQ(OutlineFileText(312, 193, moon.lines), moonText.str());
  EXPECT_EQ(OutlineFileText(face[0].points[0].first, face[0].points[0].second, face),
            faceText.str());
}

}  // namespace
