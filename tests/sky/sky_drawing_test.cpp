#include "sky/sky_drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/console.h"
#include "sky/sky_sounds.h"
#include "sky_fixture.h"
#include "support/case_name.h"

namespace {

using Offsets = std::set<std::pair<int, int>>;

// The pixels a figure lit, relative to its point, on an otherwise empty page.
Offsets FigureAt(SkyScreen& screen, int sx, int sy) {
  Offsets lit;
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx)
      if (screen.Pixel(sx + dx, sy + dy) > 0) lit.insert({dx, dy});
  return lit;
}

struct FigureCase {
  char adapter;  // '1' EGA, '2' CGA, '3' VGA
  double magnitude;
  int pixels;
};

class FigureTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureTest, PixelCountFollowsTheMagnitudeWithStrictLimits) {
  const FigureCase c = GetParam();
  SkyScreen screen(c.adapter);
  screen.state.starCount = 100;
  PlotSkySlot(screen.state, screen.dev(), 5, 200, 100, Real48(c.magnitude));
  const int colour = c.adapter == '2' ? 1 : 15;
  EXPECT_EQ(screen.CountPixels(colour), c.pixels) << c.adapter << " " << c.magnitude;
  EXPECT_EQ(screen.CountNonZero(), c.pixels);
  EXPECT_EQ(screen.Pixel(200, 100), colour);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FigureTest,
    ::testing::Values(
        // EGA and VGA: 1, 2, 5, 8, 12, 18, 24 pixels.
        FigureCase{'1', 6.0, 1}, FigureCase{'1', 4.0, 1}, FigureCase{'1', 3.9, 2},
        FigureCase{'1', 3.5, 2}, FigureCase{'1', 3.49, 5}, FigureCase{'1', 3.0, 5},
        FigureCase{'1', 2.99, 8}, FigureCase{'1', 2.0, 8}, FigureCase{'1', 1.99, 12},
        FigureCase{'1', 1.0, 12}, FigureCase{'1', 0.99, 18}, FigureCase{'1', -0.5, 18},
        FigureCase{'1', -0.51, 24}, FigureCase{'3', 3.9, 2}, FigureCase{'3', -4.0, 24},
        // CGA: 1, 3, 5, 8, 10, 14 pixels in colour 1.
        FigureCase{'2', 4.0, 1}, FigureCase{'2', 3.9, 3}, FigureCase{'2', 3.0, 3},
        FigureCase{'2', 2.99, 5}, FigureCase{'2', 2.3, 5}, FigureCase{'2', 2.29, 8},
        FigureCase{'2', 1.5, 8}, FigureCase{'2', 1.49, 10}, FigureCase{'2', 0.5, 10},
        FigureCase{'2', 0.49, 14}, FigureCase{'2', -4.0, 14}),
    [](const auto& info) {
      return AdapterName(info.param.adapter) + "_Magnitude" + NumberName(info.param.magnitude);
    });

TEST(FigureShapeTest, BrightestFiguresOfBothTables) {
  SkyScreen ega('1');
  ega.state.starCount = 100;
  PlotSkySlot(ega.state, ega.dev(), 7, 300, 150, -1_r);
  const Offsets egaExpected = {{0, 0},   {1, 0},  {-1, 0},  {0, -1}, {0, 1},  {-2, 0},
                               {-1, -1}, {-1, 1}, {-2, 1},  {1, 1},  {0, 2},  {-1, 2},
                               {-3, 1},  {2, 1},  {-2, 2},  {1, 2},  {0, 3},  {-1, 3},
                               {-4, 1},  {3, 1},  {-1, -2}, {0, -2}, {-1, 4}, {0, 4}};
  EXPECT_EQ(FigureAt(ega, 300, 150), egaExpected);

  SkyScreen cga('2');
  cga.state.starCount = 100;
  PlotSkySlot(cga.state, cga.dev(), 7, 300, 100, -1_r);
  const Offsets cgaExpected = {{0, 0}, {1, 0},  {-1, 0}, {0, 1},  {0, -1},  {1, 1}, {1, -1},
                               {2, 0}, {-2, 0}, {3, 0},  {-1, 1}, {-1, -1}, {2, 1}, {2, -1}};
  EXPECT_EQ(FigureAt(cga, 300, 100), cgaExpected);
}

TEST(FigureShapeTest, PlanetsGetTheFiguresOfTheirMagnitudes) {
  SkyScreen screen('1');
  ObservingState& state = screen.state;
  state.starCount = 50;
  const std::pair<int, int> expected[] = {{kMercury, 12}, {kVenus, 24},  {kMars, 18},
                                          {kJupiter, 24}, {kSaturn, 18}, {kUranus, 1},
                                          {kNeptune, 1},  {kPluto, 1}};
  int x = 40;
  int total = 0;
  for (auto [body, pixels] : expected) {
    PlotSkySlot(state, screen.dev(), static_cast<int16_t>(state.starCount + body), x, 100,
                state.bodyMagnitude[body]);
    EXPECT_EQ(static_cast<int>(FigureAt(screen, x, 100).size()), pixels) << body;
    total += pixels;
    x += 40;
  }
  EXPECT_EQ(screen.CountNonZero(), total);
}

TEST(FigureShapeTest, FiguresAtTheEdgeAreClipped) {
  SkyScreen screen('1');
  screen.state.starCount = 10;
  PlotSkySlot(screen.state, screen.dev(), 3, 0, screen.state.screenMaxY, -1_r);
  // Of the 24 pixels only those with dx >= 0 and dy <= 0 are on the screen.
  EXPECT_EQ(screen.CountNonZero(), 4);  // (0,0) (1,0) (0,-1) (0,-2)
}

// DrawSky with an empty ring: background, horizon, menu copy and sound.
class DrawSkyTest : public ::testing::Test {
 protected:
  void Prepare(SkyScreen& screen) {
    ObservingState& s = screen.state;
    s.ringSize = 0;
    s.viewElevation = 0_r;
    s.firstRun = true;
    s.localSiderealTime = 10_r;
    s.sunriseSiderealTime = 6_r;
    s.dayLength = 4_r;
  }
  std::vector<std::string> Sounds(SkyScreen& screen) {
    std::vector<std::string> kept;
    for (const std::string& e : DeviceEvents(screen.dev())) {
      if (e.find(" sound ") != std::string::npos || e.find("nosound") != std::string::npos ||
          e.find("delay") != std::string::npos)
        kept.push_back(e.substr(e.find(' ') + 1));
    }
    return kept;
  }
};

struct DaylightCase {
  char adapter;
  double local, sunrise, length;
  int background;
};

class DaylightTest : public DrawSkyTest, public ::testing::WithParamInterface<DaylightCase> {};

TEST_P(DaylightTest, BackgroundFromTheTimeSinceSunrise) {
  const DaylightCase c = GetParam();
  SkyScreen screen(c.adapter);
  Prepare(screen);
  SetBkColor(screen.dev(), kMagenta);  // a colour DrawSky never chooses
  screen.state.localSiderealTime = Real48(c.local);
  screen.state.sunriseSiderealTime = Real48(c.sunrise);
  screen.state.dayLength = Real48(c.length);
  DrawSky(screen.state, screen.dev());
  EXPECT_EQ(GetBkColor(screen.dev()), c.background)
      << c.adapter << " " << c.local << " " << c.sunrise << " " << c.length;
}

INSTANTIATE_TEST_SUITE_P(
    DayAndNight, DaylightTest,
    ::testing::Values(
        // EGA: t = dayLength is still day.
        DaylightCase{'1', 10, 6, 4, 9}, DaylightCase{'1', 10.01, 6, 4, 0},
        DaylightCase{'1', 6, 6, 4, 9}, DaylightCase{'1', 5.99, 6, 4, 0},
        // Sunrise late in the sidereal day: t wraps past 24.
        DaylightCase{'1', 1, 20, 6, 9}, DaylightCase{'1', 3, 20, 6, 0},
        // The polar cases: the Sun does not set (t = 0, length 0), does not rise.
        DaylightCase{'1', 5.98, 5.98, 0, 9}, DaylightCase{'1', 18, 19, 22, 0},
        // VGA's day sky is black; CGA keeps its background.
        DaylightCase{'3', 10, 6, 4, 0}, DaylightCase{'3', 12, 6, 4, 0},
        DaylightCase{'2', 10, 6, 4, 5}, DaylightCase{'2', 12, 6, 4, 5}),
    [](const auto& info) {
      const DaylightCase& c = info.param;
      return AdapterName(c.adapter) + "_Sidereal" + NumberName(c.local) + "_Sunrise" +
             NumberName(c.sunrise) + "_DayLength" + NumberName(c.length);
    });

TEST_F(DrawSkyTest, HorizonLineOnlyInTheHorizonView) {
  for (double elevation : {0.0, 22.5, 45.0, 67.5, 90.0}) {
    SkyScreen screen('1');
    Prepare(screen);
    screen.state.viewElevation = Real48(elevation);
    DrawSky(screen.state, screen.dev());
    const int bottomRow = screen.state.screenMaxY;
    int lit = 0;
    for (int x = 0; x <= screen.state.screenMaxX; ++x) lit += screen.Pixel(x, bottomRow) == 15;
    EXPECT_EQ(lit, elevation == 0.0 ? screen.state.screenMaxX + 1 : 0) << elevation;
    EXPECT_EQ(screen.CountNonZero(), lit);
  }
}

TEST_F(DrawSkyTest, CopiesTheSkyUnderTheMenuBarUnlessFirstRun) {
  SkyScreen screen('1');
  Prepare(screen);
  ObservingState& s = screen.state;
  s.menuLeft = 100, s.menuTop = 300, s.menuRight = 540, s.menuBottom = 349;
  PutPixel(screen.dev(), 120, 310, kLightRed);

  DrawSky(s, screen.dev());
  EXPECT_TRUE(s.menuImage.empty());  // the start-up makes the first copy itself

  s.firstRun = false;
  DrawSky(s, screen.dev());
  ASSERT_FALSE(s.menuImage.empty());
  // Putting the copy back elsewhere shows the same pixels there.
  PutImage(screen.dev(), 0, 0, s.menuImage.data(), kCopyPut);
  EXPECT_EQ(screen.Pixel(20, 10), 12);
  EXPECT_EQ(screen.Pixel(21, 10), 0);
  EXPECT_EQ(screen.Pixel(440, 49), 15);  // the horizon line at the copy's bottom row
}

struct SoundCase {
  char crickets;
  char mode;
  double clock;
  bool chirps;
};

class ClosingSoundTest : public DrawSkyTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ClosingSoundTest, ToneOrCrickets) {
  const SoundCase c = GetParam();
  SkyScreen screen('1');
  Prepare(screen);
  screen.state.cricketSounds = c.crickets;
  screen.state.viewingMode = c.mode;
  screen.state.clockEntry = Real48(c.clock);
  DrawSky(screen.state, screen.dev());
  const std::vector<std::string> sounds = Sounds(screen);
  int tones = 0, quiet = 0, delays5 = 0, delays500 = 0;
  for (const std::string& e : sounds) {
    if (e.rfind("sound ", 0) == 0) {
      ++tones;
      const int hertz = std::stoi(e.substr(6));
      if (c.chirps) {
        EXPECT_GE(hertz, 2500);
        EXPECT_LT(hertz, 3500);
      } else {
        EXPECT_GE(hertz, 0);
        EXPECT_LT(hertz, 2000);
      }
    }
    quiet += e == "nosound";
    delays5 += e == "delay 5";
    delays500 += e == "delay 500";
  }
  if (c.chirps) {
    EXPECT_EQ(tones, 960);
    EXPECT_EQ(delays5, 960);
    EXPECT_EQ(quiet, 2);
    EXPECT_EQ(delays500, 0);
    EXPECT_EQ(sounds.back(), "nosound");
  } else {
    EXPECT_EQ(sounds, (std::vector<std::string>{sounds.front(), "delay 500", "nosound"}));
    EXPECT_EQ(tones, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clock, ClosingSoundTest,
    ::testing::Values(SoundCase{'Y', '2', 5.00, true}, SoundCase{'y', '2', 20.00, true},
                      SoundCase{'Y', '2', 23.59, true}, SoundCase{'Y', '2', 0.0, true},
                      SoundCase{'Y', '2', 5.01, false}, SoundCase{'Y', '2', 19.5, false},
                      SoundCase{'Y', '1', 22.0, false}, SoundCase{'n', '2', 22.0, false},
                      SoundCase{'N', '2', 3.0, false}),
    [](const auto& info) {
      const SoundCase& c = info.param;
      return std::string("Crickets") + c.crickets + "_Mode" + c.mode + "_Clock" +
             NumberName(c.clock);
    });

TEST_F(DrawSkyTest, CricketsAreReseededFromTheClock) {
  // Two screens at the same moment, one of which has used the generator
  // before: after the reseed both chirp the same tones.
  SkyScreen fresh('1'), used('1');
  for (int i = 0; i < 7; ++i) RandomInt(used.dev(), 1000);
  PlayCrickets(fresh.dev());
  PlayCrickets(used.dev());
  EXPECT_EQ(Sounds(fresh), Sounds(used));
  EXPECT_EQ(Sounds(fresh).size(), 960u * 2 + 2);
}

}  // namespace
