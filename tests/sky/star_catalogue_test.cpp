#include "sky/star_catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/program_stop.h"
#include "star_catalogue_maker.h"
#include "support/temp_directory.h"

namespace {

std::vector<unsigned char> Records(const std::vector<std::array<int, 4>>& records) {
  std::vector<unsigned char> bytes;
  for (const auto& r : records)
    for (int v : r) PutInt16(bytes, v);
  return bytes;
}

std::vector<unsigned char> ManyRecords(int count) {
  std::vector<std::array<int, 4>> records;
  for (int i = 0; i < count; ++i) records.push_back({3000, 0, 0, i});
  return Records(records);
}

int StopCode(ObservingState& state) {
  try {
    LoadStarCatalogue(state);
  } catch (const ProgramStop& stop) {
    EXPECT_FALSE(stop.message.empty());
    return stop.exitCode;
  }
  return 0;
}

TEST(LoadStarCatalogue, StoresThousandthsWithTheirSign) {
  TempDirectory dir;
  TempDirectory::Write(
      "vdome.xyz",
      Records({{1000, 0, 0, 500}, {-500, 2999, -3000, -1440}, {7, 8, 9, 10}, {-1, -2, -3, -4}}));
  ObservingState state;
  LoadStarCatalogue(state);
  EXPECT_EQ(state.starCount, 2);
  EXPECT_EQ(state.starX[1], 1_r);
  EXPECT_EQ(state.starY[1], 0_r);
  EXPECT_EQ(state.starZ[1], 0_r);
  EXPECT_EQ(state.starMagnitude[1], 0.5_r);
  EXPECT_EQ(state.starX[2], -0.5_r);
  EXPECT_EQ(state.starY[2], 2.999_r);
  EXPECT_EQ(state.starZ[2], -3_r);
  EXPECT_EQ(state.starMagnitude[2], -1.44_r);
  // The last two records sit in the Sun's and the Moon's slots.
  EXPECT_EQ(state.starMagnitude[3], 0.01_r);
  EXPECT_EQ(state.starX[4], -0.001_r);
  EXPECT_EQ(state.starMagnitude[4], -0.004_r);
  EXPECT_EQ(state.starX[5], 0_r);  // untouched
}

// The launcher's run folder holds a link to the installed catalogue: a
// link to a regular file is read as the file itself.
TEST(LoadStarCatalogue, ReadsTheCatalogueThroughALink) {
  TempDirectory dir;
  std::filesystem::create_directory("installed");
  TempDirectory::Write("installed/vdome.xyz", ManyRecords(5));
  std::filesystem::create_symlink(std::filesystem::absolute("installed/vdome.xyz"), "vdome.xyz");
  ObservingState state;
  LoadStarCatalogue(state);
  EXPECT_EQ(state.starCount, 3);
  EXPECT_EQ(state.starMagnitude[3], 0.002_r);
}

TEST(LoadStarCatalogue, AcceptsTheSmallestAndTheLargestFile) {
  for (int records : {2, kMaxStarRecords}) {
    TempDirectory dir;
    TempDirectory::Write("vdome.xyz", ManyRecords(records));
    ObservingState state;
    LoadStarCatalogue(state);
    EXPECT_EQ(state.starCount, records - 2);
    EXPECT_EQ(state.starMagnitude[records], Real48(records - 1) / 1000_r);
    // The ten body slots after the stars stay free.
    EXPECT_LE(state.starCount + kBodyCount, kSkySlots);
  }
}

TEST(LoadStarCatalogue, RefusesBadFilesAndLeavesTheSlotsAlone) {
  struct Case {
    const char* what;
    bool present;
    std::vector<unsigned char> bytes;
    int exitCode;
  };
  std::vector<unsigned char> partial = ManyRecords(5);
  partial.resize(partial.size() - 3);
  const Case cases[] = {
      {"missing", false, {}, kIoFileNotFound},
      {"partial last record", true, partial, kIoReadPastEnd},
      {"empty", true, {}, kIoReadPastEnd},
      {"one record", true, ManyRecords(1), kIoReadPastEnd},
      {"one record too many", true, ManyRecords(kMaxStarRecords + 1), kExitRangeCheck},
      {"more than the slots", true, ManyRecords(kSkySlots + 5), kExitRangeCheck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    if (c.present) TempDirectory::Write("vdome.xyz", c.bytes);
    ObservingState state;
    state.starCount = 77;
    state.starX[1] = 2.5_r;
    EXPECT_EQ(StopCode(state), c.exitCode);
    EXPECT_EQ(state.starCount, 77);
    EXPECT_EQ(state.starX[1], 2.5_r);
  }
}

// Every stop names the file and the reason; a folder, a pipe (which would
// hold the read for ever) or a device is refused at the open with 5.
TEST(LoadStarCatalogue, EachStopNamesTheFileAndTheReason) {
  const struct {
    const char* what;
    void (*make)();
    const char* message;
  } cases[] = {
      {"missing", [] {}, "Runtime error 2: vdome.xyz: file not found"},
      {"a folder", [] { std::filesystem::create_directory("vdome.xyz"); },
       "Runtime error 5: vdome.xyz: not a regular file (a folder, a pipe or a device)"},
      {"a pipe", [] { mkfifo("vdome.xyz", 0644); },
       "Runtime error 5: vdome.xyz: not a regular file (a folder, a pipe or a device)"},
      {"a device", [] { std::filesystem::create_symlink("/dev/zero", "vdome.xyz"); },
       "Runtime error 5: vdome.xyz: not a regular file (a folder, a pipe or a device)"},
      {"a link to a folder",
       [] {
         std::filesystem::create_directory("installed");
         std::filesystem::create_symlink(std::filesystem::absolute("installed"), "vdome.xyz");
       },
       "Runtime error 5: vdome.xyz: not a regular file (a folder, a pipe or a device)"},
      {"partial last record",
       [] {
         std::vector<unsigned char> bytes = ManyRecords(3);
         bytes.pop_back();
         TempDirectory::Write("vdome.xyz", bytes);
       },
       "Runtime error 100: vdome.xyz: incomplete record 3 (records are 8 bytes)"},
      {"too many records",
       [] { TempDirectory::Write("vdome.xyz", ManyRecords(kMaxStarRecords + 1)); },
       "Runtime error 201: vdome.xyz: more than 1612 records; the sky slots hold 1610 stars and "
       "the ten bodies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    c.make();
    ObservingState state;
    try {
      LoadStarCatalogue(state);
      ADD_FAILURE() << "no stop";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.message, c.message);
      EXPECT_EQ(stop.exitCode, std::stoi(std::string(c.message).substr(14)));
    }
  }
}

// --- The generator on a sample in the source format ----------------------------

std::string FixturePath(const char* name) {
  return std::string(VDOME_FIXTURES) + "/" + name;
}

TEST(StarCatalogueMaker, ChoosesTheBrightestAndSortsThemByRightAscension) {
  std::ifstream in(FixturePath("stars_sample.dat"));
  const std::vector<SourceStar> all = ReadStarList(in);
  ASSERT_EQ(all.size(), 8u);
  EXPECT_NEAR(all[0].raHours, 6 + 45 / 60.0 + 8.92 / 3600, 1e-9);
  EXPECT_NEAR(all[0].decDegrees, -(16 + 42 / 60.0 + 58.0 / 3600), 1e-9);
  EXPECT_DOUBLE_EQ(all[0].magnitude, -1.44);
  // "-000000.1" is a hair south of the equator: the sign is kept at 0°.
  EXPECT_LT(all[7].decDegrees, 0);

  // Six of eight: the ties at 1.97 and 4.99 are broken by source order.
  const std::vector<SourceStar> chosen = BrightestInRightAscension(all, 6);
  const double expectedRa[] = {2 + 31 / 60.0 + 49.09 / 3600,  5 + 14 / 60.0 + 32.27 / 3600,
                               6 + 45 / 60.0 + 8.92 / 3600,   12 + 16 / 60.0 + 30.13 / 3600,
                               18 + 36 / 60.0 + 56.34 / 3600, 23 + 59 / 60.0 + 59.99 / 3600};
  ASSERT_EQ(chosen.size(), 6u);
  for (size_t i = 0; i < chosen.size(); ++i) EXPECT_NEAR(chosen[i].raHours, expectedRa[i], 1e-9);
}

TEST(StarCatalogueMaker, WritesThePointsOfTheSphereAndTwoExtraRecords) {
  EXPECT_EQ(StarRecord(0, 0, 0.5), (std::array<int16_t, 4>{3000, 0, 0, 500}));
  EXPECT_EQ(StarRecord(6, 0, -1.44), (std::array<int16_t, 4>{0, 0, -3000, -1440}));
  EXPECT_EQ(StarRecord(12, 90, 2), (std::array<int16_t, 4>{0, -3000, 0, 2000}));
  EXPECT_EQ(StarRecord(18, -30, 4), (std::array<int16_t, 4>{0, 1500, 2598, 4000}));

  TempDirectory dir;
  SourceStar vega{18.6156, 38.7836, 0.03, 1};
  TempDirectory::Write("vdome.xyz", MakeStarCatalogue({vega}));
  ObservingState state;
  LoadStarCatalogue(state);
  EXPECT_EQ(state.starCount, 1);
  EXPECT_EQ(state.starMagnitude[1], 0.03_r);
  EXPECT_EQ(state.starMagnitude[2], 9.999_r);
  EXPECT_EQ(state.starX[3], 3_r);
}

// --- The committed catalogue ------------------------------------------------------

struct Direction {
  double raDegrees, decDegrees;
};

Direction SlotDirection(const ObservingState& state, int slot) {
  const double x = state.starX[slot].ToDouble(), y = state.starY[slot].ToDouble(),
               z = state.starZ[slot].ToDouble();
  double ra = std::atan2(-z, x) * 180 / M_PI;
  if (ra < 0) ra += 360;
  return {ra, std::atan2(-y, std::hypot(x, z)) * 180 / M_PI};
}

double Separation(Direction a, Direction b) {
  const double d = M_PI / 180;
  const double c = std::sin(a.decDegrees * d) * std::sin(b.decDegrees * d) +
                   std::cos(a.decDegrees * d) * std::cos(b.decDegrees * d) *
                       std::cos((a.raDegrees - b.raDegrees) * d);
  return std::acos(std::min(1.0, c)) / d;
}

class CommittedCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(VDOME_DATA_DIR) + "/vdome.xyz",
                               dir.path() / "vdome.xyz");
    LoadStarCatalogue(state);
  }
  TempDirectory dir;
  ObservingState state;
};

TEST_F(CommittedCatalogue, HoldsFullSlotsOnTheSphereSortedByRightAscension) {
  ASSERT_EQ(state.starCount, kMaxStars);
  double previousRa = 0, previousSlack = 0;
  for (int slot = 1; slot <= state.starCount; ++slot) {
    const double r =
        std::sqrt((state.starX[slot] * state.starX[slot] + state.starY[slot] * state.starY[slot] +
                   state.starZ[slot] * state.starZ[slot])
                      .ToDouble());
    EXPECT_NEAR(r, 3, 0.0015) << "slot " << slot;
    const Direction d = SlotDirection(state, slot);
    // Rounding to thousandths moves a point by up to 0.02° on the sky, which
    // is 0.02° / cos δ of right ascension: neighbours in the sort may swap
    // only within that. The last stars may decode to just past 0 h.
    double step = std::fmod(d.raDegrees - previousRa + 540, 360) - 180;
    const double slack = 0.025 / std::cos(d.decDegrees * M_PI / 180);
    EXPECT_GE(step, -(slack + previousSlack)) << "slot " << slot;
    if (step > 0) previousRa = d.raDegrees, previousSlack = slack;
    EXPECT_LE(state.starMagnitude[slot], 5_r);
  }
  EXPECT_LT(SlotDirection(state, 1).raDegrees, 1);
  EXPECT_GT(std::fmod(SlotDirection(state, state.starCount).raDegrees + 359, 360), 358);
}

TEST_F(CommittedCatalogue, NamedBrightStarsComeBackWhereTheListHasThem) {
  struct Named {
    const char* name;
    double raHours, decDegrees, magnitude;  // from the source list
  };
  const Named stars[] = {
      {"Sirius", 6 + 45 / 60.0 + 8.92 / 3600, -(16 + 42 / 60.0 + 58.0 / 3600), -1.44},
      {"Canopus", 6 + 23 / 60.0 + 57.11 / 3600, -(52 + 41 / 60.0 + 44.4 / 3600), -0.62},
      {"Betelgeuse", 5 + 55 / 60.0 + 10.31 / 3600, 7 + 24 / 60.0 + 25.4 / 3600, 0.45},
      {"Rigel", 5 + 14 / 60.0 + 32.27 / 3600, -(8 + 12 / 60.0 + 5.9 / 3600), 0.18},
      {"Polaris", 2 + 31 / 60.0 + 49.09 / 3600, 89 + 15 / 60.0 + 50.8 / 3600, 1.97},
      {"Vega", 18 + 36 / 60.0 + 56.34 / 3600, 38 + 47 / 60.0 + 1.3 / 3600, 0.03},
      {"Acrux", 12 + 26 / 60.0 + 35.89 / 3600, -(63 + 5 / 60.0 + 56.7 / 3600), 0.77},
  };
  for (const Named& star : stars) {
    SCOPED_TRACE(star.name);
    const Direction truth{star.raHours * 15, star.decDegrees};
    int best = 0;
    double bestSeparation = 180;
    for (int slot = 1; slot <= state.starCount; ++slot) {
      const double s = Separation(SlotDirection(state, slot), truth);
      if (s < bestSeparation) bestSeparation = s, best = slot;
    }
    EXPECT_LT(bestSeparation, 0.1);
    EXPECT_EQ(state.starMagnitude[best], Real48(star.magnitude));
  }
}

TEST(CommittedData, StarCatalogueRegeneratesToTheSameBytes) {
  const char* source = "/usr/share/kstars/stars.dat";
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "kstars-data is not installed";
  std::ifstream in(source);
  const std::vector<unsigned char> made =
      MakeStarCatalogue(BrightestInRightAscension(ReadStarList(in), kMaxStars));
  EXPECT_EQ(made, ReadBytes(std::string(VDOME_DATA_DIR) + "/vdome.xyz"));
}

}  // namespace
