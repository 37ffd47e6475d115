#include "scaled_catalogue.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>

#include "common/little_endian.h"

namespace {

constexpr int kRecordBytes = 8;
constexpr int kClosingRecords = 2;  // the Sun's and the Moon's slots until the first computation
// The sphere of the catalogue, in the file's thousandths.
constexpr double kSphereThousandths = 3000.0;
// How far a neighbour lies from its star: each coordinate of the star's
// direction moved by up to this much (radians, about a degree), and its
// magnitude by up to a quarter either way (thousandths).
constexpr double kTurnRadians = 0.0175;
constexpr int kMagnitudeSpreadThousandths = 250;

struct Star {
  int16_t x, y, z, magnitude;
  double rightAscension;  // radians, 0 … 2π, for the file's order
};

int16_t Stored(double value) {
  return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

// x = 3 cos δ cos α, z = -3 cos δ sin α.
double RightAscension(double x, double z) {
  const double alpha = std::atan2(-z, x);
  return alpha < 0 ? alpha + 2 * std::numbers::pi : alpha;
}

Star Read(const unsigned char* record) {
  Star s{GetInt16(record), GetInt16(record + 2), GetInt16(record + 4), GetInt16(record + 6), 0};
  s.rightAscension = RightAscension(s.x, s.z);
  return s;
}

void Write(const Star& s, unsigned char* record) {
  PutInt16(record, s.x);
  PutInt16(record + 2, s.y);
  PutInt16(record + 4, s.z);
  PutInt16(record + 6, s.magnitude);
}

Star Neighbour(const Star& s, std::mt19937_64& random) {
  std::uniform_real_distribution<double> turn(-kTurnRadians, kTurnRadians);
  std::uniform_int_distribution<int> fade(-kMagnitudeSpreadThousandths,
                                          kMagnitudeSpreadThousandths);
  const double sx = s.x, sy = s.y, sz = s.z;
  const double length = std::sqrt(sx * sx + sy * sy + sz * sz);
  double x = sx / length + turn(random), y = sy / length + turn(random),
         z = sz / length + turn(random);
  const double scale = kSphereThousandths / std::sqrt(x * x + y * y + z * z);
  x *= scale, y *= scale, z *= scale;
  Star n{Stored(x), Stored(y), Stored(z), Stored(s.magnitude + fade(random)), 0};
  n.rightAscension = RightAscension(n.x, n.z);
  return n;
}

}  // namespace

std::vector<unsigned char> ScaledCatalogue(const std::filesystem::path& source, int times,
                                           uint64_t seed) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return {};
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  const int records = static_cast<int>(bytes.size() / kRecordBytes);
  if (records < kClosingRecords || times < 1) return {};
  const int stars = records - kClosingRecords;

  std::mt19937_64 random(seed);
  std::vector<Star> scaled;
  scaled.reserve(static_cast<size_t>(stars) * times);
  for (int i = 0; i < stars; ++i) {
    const Star s = Read(&bytes[static_cast<size_t>(i) * kRecordBytes]);
    scaled.push_back(s);
    for (int k = 1; k < times; ++k) scaled.push_back(Neighbour(s, random));
  }
  std::stable_sort(scaled.begin(), scaled.end(), [](const Star& a, const Star& b) {
    return a.rightAscension < b.rightAscension;
  });

  std::vector<unsigned char> out((scaled.size() + kClosingRecords) * kRecordBytes);
  for (size_t i = 0; i < scaled.size(); ++i) Write(scaled[i], &out[i * kRecordBytes]);
  std::copy(bytes.end() - kClosingRecords * kRecordBytes, bytes.end(),
            out.end() - kClosingRecords * kRecordBytes);
  return out;
}

int CatalogueStars(const std::vector<unsigned char>& records) {
  const int count = static_cast<int>(records.size() / kRecordBytes);
  return count >= kClosingRecords ? count - kClosingRecords : 0;
}

ScaledCatalogueFolder::ScaledCatalogueFolder(const std::filesystem::path& source, int times,
                                             uint64_t seed) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vdome-catalogue-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return;
  path_ = pattern;
  const std::vector<unsigned char> records = ScaledCatalogue(source, times, seed);
  std::ofstream out(path_ / "vdome.xyz", std::ios::binary);
  out.write(reinterpret_cast<const char*>(records.data()),
            static_cast<std::streamsize>(records.size()));
  if (out.flush()) stars_ = CatalogueStars(records);
}

ScaledCatalogueFolder::~ScaledCatalogueFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}
