#include "screens/constellation_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/program_stop.h"
#include "constellation_maker.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "hosts/png_writer.h"
#include "support/temp_directory.h"

namespace {

std::vector<unsigned char> NameRecord(int length, const std::string& characters, int ra, int dec) {
  std::vector<unsigned char> bytes(20, 'x');
  bytes[0] = static_cast<unsigned char>(length);
  for (size_t i = 0; i < characters.size() && i < 19; ++i)
    bytes[1 + i] = static_cast<unsigned char>(characters[i]);
  PutInt16(bytes, ra);
  PutInt16(bytes, dec);
  return bytes;
}

std::vector<unsigned char> Concat(std::vector<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

int StopCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramStop& stop) {
    return stop.exitCode;
  }
  return 0;
}

TEST(ReadConstellationNames, ReadsEveryRecordAndKeepsNamesWithinTheirRoom) {
  TempDirectory dir;
  TempDirectory::Write(
      "vdome.cnm",
      Concat({NameRecord(5, "Lyra.garbage", 4887, 681),
              NameRecord(200, "Triangulum-AustraleAndMore", -1, -1571), NameRecord(0, "", 0, 0)}));
  const std::vector<ConstellationRecord> records = ReadConstellationNames("vdome.cnm");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "Lyra.");
  EXPECT_EQ(records[0].ra, 4887);
  EXPECT_EQ(records[0].dec, 681);
  EXPECT_EQ(records[1].name, "Triangulum-Australe");  // length 200 taken as 19
  EXPECT_EQ(records[1].ra, -1);
  EXPECT_EQ(records[1].dec, -1571);
  EXPECT_EQ(records[2].name, "");
}

TEST(ReadConstellationNames, StopsWithTheRunTimeErrorNumbers) {
  {
    TempDirectory dir;
    EXPECT_EQ(StopCode([] { ReadConstellationNames("vdome.cnm"); }), kIoFileNotFound);
    // There, but no regular file: a pipe would hold the read for ever, a
    // device such as /dev/zero would never end.
    std::filesystem::create_directory("vdome.cnm");
    EXPECT_EQ(StopCode([] { ReadConstellationNames("vdome.cnm"); }), kIoAccessDenied);
    std::filesystem::remove("vdome.cnm");
    mkfifo("vdome.cnm", 0644);
    EXPECT_EQ(StopCode([] { ReadConstellationNames("vdome.cnm"); }), kIoAccessDenied);
    std::filesystem::remove("vdome.cnm");
    std::filesystem::create_symlink("/dev/zero", "vdome.cnm");
    EXPECT_EQ(StopCode([] { ReadConstellationNames("vdome.cnm"); }), kIoAccessDenied);
  }
  {
    // The list is held whole, so its length is bounded.
    TempDirectory dir;
    std::vector<std::vector<unsigned char>> records(kMaxConstellationRecords,
                                                    NameRecord(3, "Ara", 1, 2));
    TempDirectory::Write("vdome.cnm", Concat(records));
    EXPECT_EQ(ReadConstellationNames("vdome.cnm").size(),
              static_cast<size_t>(kMaxConstellationRecords));
    records.push_back(NameRecord(3, "Ara", 1, 2));
    TempDirectory::Write("vdome.cnm", Concat(records));
    EXPECT_EQ(StopCode([] { ReadConstellationNames("vdome.cnm"); }), kExitRangeCheck);
  }
  {
    TempDirectory dir;
    std::vector<unsigned char> bytes =
        Concat({NameRecord(4, "Lyra", 1, 2), NameRecord(3, "Ara", 3, 4)});
    bytes.resize(bytes.size() - 1);
    TempDirectory::Write("vdome.cnm", bytes);
    EXPECT_EQ(StopCode([] { ReadConstellationNames("vdome.cnm"); }), kIoReadPastEnd);
  }
  {
    TempDirectory dir;
    TempDirectory::Write("vdome.cnm", {});
    EXPECT_TRUE(ReadConstellationNames("vdome.cnm").empty());
  }
}

TEST(IsSafeOutlineName, OpensOnlyNamesOfTheCurrentDirectory) {
  const struct {
    std::string name;
    bool safe;
  } cases[] = {
      {"Andromeda", true},
      {"Ursa-Major", true},
      {"Ursa Major  ", true},
      {"x.y", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../vdome.cnm", false},
      {"a/b", false},
      {"/etc/passwd", false},
      {"a\\b", false},
      {"c:cnm", false},
      {"x..y", false},
      {std::string("a\0b", 3), false},
      {"tab\there", false},
      {"del\x7f", false},
      {"line\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeOutlineName(c.name), c.safe) << c.name;
}

std::vector<unsigned char> OutlineBytes(int segmentCount, int filler = 0) {
  std::vector<unsigned char> bytes;
  for (int field = 0; field < 4; ++field)
    for (int j = 1; j <= 50; ++j) PutInt16(bytes, filler ? filler : field * 1000 + j);
  PutInt16(bytes, segmentCount);
  return bytes;
}

TEST(ReadOutlineRecord, ReadsTheFourArraysAndTheCount) {
  TempDirectory dir;
  std::vector<unsigned char> bytes = OutlineBytes(7);
  bytes.insert(bytes.end(), {1, 2, 3});  // only the first record counts
  TempDirectory::Write("Lyra", bytes);
  OutlineRecord record;
  ASSERT_TRUE(ReadOutlineRecord("Lyra", record));
  EXPECT_EQ(record.segmentCount, 7);
  EXPECT_EQ(record.raStart[1], 1);
  EXPECT_EQ(record.raStart[50], 50);
  EXPECT_EQ(record.decStart[1], 1001);
  EXPECT_EQ(record.raEnd[2], 2002);
  EXPECT_EQ(record.decEnd[50], 3050);
}

TEST(ReadOutlineRecord, KeepsTheCountWithinTheRecord) {
  const struct {
    int stored, read;
  } cases[] = {{0, 0}, {50, 50}, {51, 50}, {32767, 50}, {-1, 0}, {-32768, 0}};
  for (const auto& c : cases) {
    TempDirectory dir;
    TempDirectory::Write("Ara", OutlineBytes(c.stored));
    OutlineRecord record;
    ASSERT_TRUE(ReadOutlineRecord("Ara", record));
    EXPECT_EQ(record.segmentCount, c.read) << c.stored;
  }
}

TEST(ReadOutlineRecord, AnswersUnsafeOrMissingNamesAsNoOutline) {
  TempDirectory dir;
  std::filesystem::create_directory("sub");
  TempDirectory::Write("sub/Lyra", OutlineBytes(3));
  std::filesystem::create_directory("Vela");  // a directory is no outline file
  mkfifo("Lupus", 0644);                      // nor a pipe, whose read would wait for ever
  std::filesystem::create_symlink("/dev/zero", "Crux");  // nor a device
  TempDirectory::Write("Ara", OutlineBytes(3));
  const std::string absolute = (dir.path() / "Ara").string();
  OutlineRecord record;
  for (const std::string name :
       {"Lyra", "sub/Lyra", "./Ara", absolute.c_str(), "../Ara", "Vela", "Lupus", "Crux"}) {
    EXPECT_FALSE(ReadOutlineRecord(name, record)) << name;
  }
  EXPECT_EQ(record.segmentCount, 0);
}

TEST(ReadOutlineRecord, StopsWithErrorHundredOnAShortFile) {
  TempDirectory dir;
  std::vector<unsigned char> bytes = OutlineBytes(3);
  bytes.resize(401);
  TempDirectory::Write("Lyra", bytes);
  OutlineRecord record;
  EXPECT_EQ(StopCode([&] { ReadOutlineRecord("Lyra", record); }), kIoReadPastEnd);
}

TEST(EncodeConstellationRecord, IsReadBackByTheReaders) {
  TempDirectory dir;
  const auto bytes = EncodeConstellationRecord({"Corona-Australis", 4947, -740});
  TempDirectory::Write("vdome.cnm", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  const auto records = ReadConstellationNames("vdome.cnm");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "Corona-Australis");
  EXPECT_EQ(records[0].ra, 4947);
  EXPECT_EQ(records[0].dec, -740);
}

// --- The generator on samples of the real sources ------------------------------------

std::string FixturePath(const char* name) {
  return std::string(VDOME_FIXTURES) + "/" + name;
}

constexpr double kDegree = M_PI / 180;

std::map<std::string, BoundaryPolygon> SamplePolygons() {
  std::ifstream in(FixturePath("cbounds_sample.dat"));
  std::map<std::string, BoundaryPolygon> polygons;
  for (const BoundaryPolygon& p : ReadBoundaryPolygons(in)) polygons[p.name] = p;
  return polygons;
}

TEST(ConstellationMaker, RecoversTheB1875CornersAtWholeValues) {
  auto polygons = SamplePolygons();
  ASSERT_EQ(polygons.size(), 3u);
  std::vector<BoundaryEdge> edges;
  std::string problem;
  ASSERT_TRUE(RecoverB1875Edges(polygons["Crux"], edges, problem)) << problem;
  // Crux: 11 h 50 m to 12 h 50 m, -64° to -55° (B1875).
  ASSERT_EQ(edges.size(), 4u);
  for (const BoundaryEdge& e : edges) {
    const double raHours = std::fmod(e.to.ra * 12 / M_PI + 48, 24);
    EXPECT_TRUE(std::fabs(raHours - (11 + 50 / 60.0)) < 1e-9 ||
                std::fabs(raHours - (12 + 50 / 60.0)) < 1e-9)
        << raHours;
    EXPECT_TRUE(std::fabs(e.to.dec / kDegree + 55) < 1e-9 ||
                std::fabs(e.to.dec / kDegree + 64) < 1e-9)
        << e.to.dec / kDegree;
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    EXPECT_NE(edges[i].constantDec, edges[(i + 1) % edges.size()].constantDec);
    EXPECT_EQ(edges[i].constantDec, edges[i].from.dec == edges[i].to.dec);
  }
  // Ursa Minor goes round the pole: its right ascension winds a full turn.
  ASSERT_TRUE(RecoverB1875Edges(polygons["Ursa Minor"], edges, problem)) << problem;
  double winding = 0;
  for (const BoundaryEdge& e : edges) winding += e.to.ra - e.from.ra;
  EXPECT_NEAR(std::fabs(winding), 2 * M_PI, 1e-9);
}

TEST(ConstellationMaker, StoresOneClosedSegmentPerEdgeCutAtZeroHours) {
  auto polygons = SamplePolygons();
  const struct {
    const char* name;
    int segments;
    double largestDegrees;
  } cases[] = {{"Crux", 4, 0.1}, {"Sculptor", 8, 0.1}, {"Ursa Minor", 23, 0.6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BoundaryEdge> edges;
    OutlineResult result;
    std::string problem;
    ASSERT_TRUE(RecoverB1875Edges(polygons[c.name], edges, problem)) << problem;
    ASSERT_TRUE(MakeOutline(edges, true, result, problem)) << problem;
    const OutlineRecord& r = result.record;
    EXPECT_EQ(r.segmentCount, c.segments);
    EXPECT_GT(result.largestDistance, 0);
    EXPECT_LT(result.largestDistance, c.largestDegrees * kDegree);
    int cuts = 0;
    for (int j = 1; j <= r.segmentCount; ++j) {
      EXPECT_TRUE(r.raStart[j] == r.raEnd[j] || r.decStart[j] == r.decEnd[j]);
      const int next = j % r.segmentCount + 1;
      EXPECT_EQ(r.decEnd[j], r.decStart[next]);
      if (r.raEnd[j] != r.raStart[next]) {
        // Only a cut at 0 h breaks the chain, from 24 h to 0 h or back.
        EXPECT_TRUE((r.raEnd[j] == 6283 && r.raStart[next] == 0) ||
                    (r.raEnd[j] == 0 && r.raStart[next] == 6283));
        ++cuts;
      }
    }
    EXPECT_EQ(cuts, c.segments - static_cast<int>(edges.size()));
  }
}

TEST(ConstellationMaker, ReadsLabelsOfTheWesternSkyOnly) {
  std::ifstream in(FixturePath("cnames_sample.dat"));
  const std::vector<LabelPoint> labels = ReadLabelPoints(in);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].upperName, "CRUX");
  EXPECT_NEAR(labels[0].point.ra, 12.5 * M_PI / 12, 1e-12);
  EXPECT_NEAR(labels[0].point.dec, -60 * kDegree, 1e-12);
  EXPECT_EQ(labels[2].upperName, "URSA MINOR");
}

TEST(ConstellationMaker, JoinsNamesIntoOneSafeWord) {
  EXPECT_EQ(StoredName("Ursa Major"), "Ursa-Major");
  EXPECT_EQ(StoredName("Triangulum Australe"), "Triangulum-Australe");
  EXPECT_EQ(StoredName("Bootes"), "Bootes");
  EXPECT_EQ(StoredName(" Serpens  Caput "), "Serpens-Caput");
}

TEST(ConstellationMaker, WritesSortedNamesWithTheirOutlines) {
  std::ifstream bounds(FixturePath("cbounds_sample.dat")), names(FixturePath("cnames_sample.dat"));
  ConstellationFiles files;
  std::string problem;
  ASSERT_TRUE(MakeConstellationFiles(bounds, names, false, files, problem)) << problem;
  TempDirectory dir;
  TempDirectory::Write("vdome.cnm", files.names);
  const auto records = ReadConstellationNames("vdome.cnm");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "Crux");
  EXPECT_EQ(records[1].name, "Sculptor");
  EXPECT_EQ(records[2].name, "Ursa-Minor");
  EXPECT_EQ(records[0].ra, 3272);  // 12 h 30 m
  EXPECT_EQ(records[0].dec, -1047);
  ASSERT_EQ(files.outlines.size(), 3u);
  EXPECT_EQ(files.outlines[2].first, "Ursa-Minor");
}

// --- The committed files ---------------------------------------------------------------

class CommittedConstellations : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(VDOME_DATA_DIR);
    records = ReadConstellationNames("vdome.cnm");
    for (const ConstellationRecord& r : records) {
      OutlineRecord outline;
      ASSERT_TRUE(ReadOutlineRecord(r.name, outline)) << r.name;
      outlines.push_back(outline);
    }
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  std::filesystem::path previous = std::filesystem::current_path();
  std::vector<ConstellationRecord> records;
  std::vector<OutlineRecord> outlines;
};

TEST_F(CommittedConstellations, NameEveryConstellationOnceWithAGoodLabel) {
  ASSERT_EQ(records.size(), 89u);  // the 88, with Serpens in two parts
  std::vector<std::string> names;
  for (const ConstellationRecord& r : records) {
    names.push_back(r.name);
    EXPECT_LE(r.name.size(), 19u);
    EXPECT_TRUE(IsSafeOutlineName(r.name));
    EXPECT_TRUE(std::all_of(r.name.begin(), r.name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    })) << r.name;
    EXPECT_GE(r.ra, 0);
    EXPECT_LE(r.ra, 6283);
    EXPECT_LE(std::abs(r.dec), 1571);
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* name : {"Andromeda", "Ursa-Major", "Serpens-Caput", "Serpens-Cauda",
                           "Triangulum-Australe", "Octans", "Vulpecula"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

TEST_F(CommittedConstellations, OutlinesAreClosedChainsOfDrawableSegments) {
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].name);
    const OutlineRecord& r = outlines[i];
    ASSERT_GE(r.segmentCount, 4);
    ASSERT_LE(r.segmentCount, 50);
    for (int j = 1; j <= r.segmentCount; ++j) {
      EXPECT_TRUE(r.raStart[j] == r.raEnd[j] || r.decStart[j] == r.decEnd[j]) << j;
      for (int ra : {r.raStart[j], r.raEnd[j]}) EXPECT_TRUE(ra >= 0 && ra <= 6283) << j;
      for (int dec : {r.decStart[j], r.decEnd[j]}) EXPECT_LE(std::abs(dec), 1571) << j;
      const int next = j % r.segmentCount + 1;
      EXPECT_EQ(r.decEnd[j], r.decStart[next]) << j;
      EXPECT_TRUE(r.raEnd[j] == r.raStart[next] || (r.raEnd[j] == 6283 && r.raStart[next] == 0) ||
                  (r.raEnd[j] == 0 && r.raStart[next] == 6283))
          << j;
    }
  }
  const auto draco = std::find_if(records.begin(), records.end(),
                                  [](const ConstellationRecord& r) { return r.name == "Draco"; });
  ASSERT_NE(draco, records.end());
  EXPECT_EQ(outlines[draco - records.begin()].segmentCount, 50);
}

TEST_F(CommittedConstellations, EachReferencePointLiesInItsOwnOutlineOnly) {
  for (size_t i = 0; i < records.size(); ++i) {
    const SkyPoint point{records[i].ra / 1000.0, records[i].dec / 1000.0};
    for (size_t k = 0; k < records.size(); ++k) {
      EXPECT_EQ(OutlineContains(outlines[k], point), i == k)
          << records[i].name << "'s point and " << records[k].name;
    }
  }
}

TEST_F(CommittedConstellations, TileTheWholeSky) {
  // Points spread evenly over the sphere: each lies in exactly one outline,
  // except a few within rounding of a boundary.
  int points = 0, once = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    const double z = 1 - (2 * i + 1.0) / n;
    const SkyPoint p{std::fmod(i * 2.399963229728653, 2 * M_PI), std::asin(z)};
    int inside = 0;
    for (const OutlineRecord& outline : outlines) inside += OutlineContains(outline, p);
    ++points;
    once += inside == 1;
  }
  std::printf("%d of %d points of the sphere lie in exactly one outline\n", once, points);
  EXPECT_GE(once, points * 995 / 1000) << once << " of " << points;
}

// The outlines traced as the finder traces them, one dot per degree of
// the changing coordinate, onto a chart of the whole sky (right ascension
// across from 0 h at the left, declination up), written as a picture.
TEST_F(CommittedConstellations, TracedDotsOfNeighboursRunTogether) {
  struct Dot {
    double ra, dec;
    size_t owner;
  };
  std::vector<Dot> dots;
  for (size_t i = 0; i < outlines.size(); ++i) {
    const OutlineRecord& r = outlines[i];
    for (int j = 1; j <= r.segmentCount; ++j) {
      const double a1 = r.raStart[j] / 1000.0, d1 = r.decStart[j] / 1000.0;
      const double a2 = r.raEnd[j] / 1000.0, d2 = r.decEnd[j] / 1000.0;
      const bool alongDec = d1 == d2;
      const double extent = alongDec ? a2 - a1 : d2 - d1;
      const int m = static_cast<int>(std::lround(std::fabs(extent) * 180 / M_PI));
      for (int k = 1; k <= m; ++k) {
        dots.push_back(alongDec ? Dot{a1 + extent / m * k, d1, i}
                                : Dot{a1, d1 + extent / m * k, i});
      }
    }
  }
  ASSERT_GT(dots.size(), 5000u);
  // Every boundary is shared, so nearly every dot has a dot of another
  // constellation close by.
  std::map<std::pair<int, int>, std::vector<size_t>> cells;
  for (size_t k = 0; k < dots.size(); ++k)
    cells[{static_cast<int>(std::floor(dots[k].ra / kDegree)),
           static_cast<int>(std::floor(dots[k].dec / kDegree))}]
        .push_back(k);
  size_t near = 0;
  for (const Dot& dot : dots) {
    const int ci = static_cast<int>(std::floor(dot.ra / kDegree)),
              cj = static_cast<int>(std::floor(dot.dec / kDegree));
    bool found = false;
    for (int di = -2; di <= 2 && !found; ++di)
      for (int dj = -1; dj <= 1 && !found; ++dj) {
        const int wrapped = (ci + di + 360) % 360;
        const auto it = cells.find({wrapped, cj + dj});
        if (it == cells.end()) continue;
        for (size_t k : it->second) {
          const Dot& other = dots[k];
          if (other.owner == dot.owner) continue;
          const double c = std::sin(dot.dec) * std::sin(other.dec) +
                           std::cos(dot.dec) * std::cos(other.dec) * std::cos(dot.ra - other.ra);
          if (std::acos(std::min(1.0, c)) < 0.6 * kDegree) {
            found = true;
            break;
          }
        }
      }
    near += found;
  }
  std::printf("%zu of %zu traced dots have a neighbour's dot within 0.6 deg\n", near, dots.size());
  EXPECT_GE(near, dots.size() * 99 / 100) << near << " of " << dots.size();

  TempDirectory dir;
  DevicePtr device = CreateHeadlessDevice("", dir.path().string());
  InitGraph(*device, kDriverEga, 1, "");
  for (const Dot& dot : dots) {
    PutPixel(*device, static_cast<int>(std::lround(639 - dot.ra / (2 * M_PI) * 639)),
             static_cast<int>(std::lround(174 - dot.dec / (M_PI / 2) * 174)), 14);
  }
  for (const ConstellationRecord& r : records) {
    const int x = static_cast<int>(std::lround(639 - r.ra / 1000.0 / (2 * M_PI) * 639));
    const int y = static_cast<int>(std::lround(174 - r.dec / 1000.0 / (M_PI / 2) * 174));
    SetColor(*device, kLightRed);
    Line(*device, x - 2, y, x + 2, y);
    Line(*device, x, y - 2, x, y + 2);
  }
  EXPECT_TRUE(WritePagePng(*device, 0, std::string(VDOME_TEST_OUTPUT) + "/constellations.png"));
}

TEST(CommittedData, ConstellationFilesRegenerateToTheSameBytes) {
  const char* bounds = "/usr/share/kstars/cbounds.dat";
  const char* names = "/usr/share/kstars/cnames.dat";
  if (!std::filesystem::exists(bounds)) GTEST_SKIP() << "kstars-data is not installed";
  std::ifstream boundsIn(bounds), namesIn(names);
  ConstellationFiles files;
  std::string problem;
  ASSERT_TRUE(MakeConstellationFiles(boundsIn, namesIn, false, files, problem)) << problem;
  const std::string data = VDOME_DATA_DIR;
  EXPECT_EQ(files.names, ReadBytes(data + "/vdome.cnm"));
  for (const auto& [name, bytes] : files.outlines)
    EXPECT_EQ(bytes, ReadBytes(data + "/" + name)) << name;
}

}  // namespace
