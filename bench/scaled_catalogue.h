// A star catalogue some times larger than the real one, for measuring how
// a picture's cost grows with the number of stars: each star of the real
// vdome.xyz, and beside it `times - 1` neighbours, each moved off it by a
// small random turn (up to about a degree) and a little fainter or
// brighter, all sorted again by right ascension as the file's records
// are. The records are the file's own (thousandths in 16 bits), so the
// program's loader reads the result, and the two closing records that
// fill the Sun's and the Moon's slots stay last. The same seed gives the
// same catalogue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The records of the real catalogue at `source` (a vdome.xyz) made
// `times` larger: `times` × its stars and its two closing records. Empty
// when the file cannot be read or holds fewer than two records.
std::vector<unsigned char> ScaledCatalogue(const std::filesystem::path& source, int times,
                                           uint64_t seed);

// The stars of a catalogue's records (the records less the two closing).
int CatalogueStars(const std::vector<unsigned char>& records);

// A temporary folder holding a scaled vdome.xyz, removed with the object.
class ScaledCatalogueFolder {
 public:
  ScaledCatalogueFolder(const std::filesystem::path& source, int times, uint64_t seed);
  ~ScaledCatalogueFolder();
  ScaledCatalogueFolder(const ScaledCatalogueFolder&) = delete;
  ScaledCatalogueFolder& operator=(const ScaledCatalogueFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  int stars() const { return stars_; }  // 0 when the source could not be read

 private:
  std::filesystem::path path_;
  int stars_ = 0;
};
