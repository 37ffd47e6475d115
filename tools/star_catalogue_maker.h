// Making vdome.xyz from the Hipparcos-based star list of kstars-data
// (/usr/share/kstars/stars.dat).
//
// Source lines (fixed columns, '#' starts a comment line):
//   0-8    right ascension hhmmss.ss (equinox J2000)
//   10-18  declination sddmmss.s
//   45-50  visual magnitude
// The rest (proper motions, parallax, colour, names) is not used.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct SourceStar {
  double raHours = 0;
  double decDegrees = 0;
  double magnitude = 0;
  long line = 0;  // position in the source, for a stable order among equals
};

// False for comments, blank lines and lines whose fields do not parse.
bool ParseStarLine(const std::string& text, SourceStar& star);
std::vector<SourceStar> ReadStarList(std::istream& in);

// The `count` brightest (smallest magnitude, ties by source order), then in
// order of increasing right ascension from 0 h (ties by declination).
std::vector<SourceStar> BrightestInRightAscension(std::vector<SourceStar> stars, size_t count);

// One record: 1000 × (3 cos δ cos α, -3 sin δ, -3 cos δ sin α, magnitude),
// each rounded to the nearest integer.
std::array<int16_t, 4> StarRecord(double raHours, double decDegrees, double magnitude);

// The whole file: the records of the chosen stars, then the two records
// that fill the Sun's and the Moon's slots until the first computation
// (the point at 0 h, 0°, magnitude 9.999: never drawn, and too faint to
// show if it were).
std::vector<unsigned char> MakeStarCatalogue(const std::vector<SourceStar>& chosen);
