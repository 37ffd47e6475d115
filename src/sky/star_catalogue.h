// The star catalogue vdome.xyz and its loader.
//
// The file is a sequence of 8-byte records, no header or trailer: four
// signed 16-bit little-endian integers x, y, z, magnitude, each 1000 times
// the value. x, y, z place the star on the sphere of radius 3 of the
// equatorial frame (x = 3 cos δ cos α, y = -3 sin δ, z = -3 cos δ sin α);
// the records are in order of increasing right ascension from 0 h. The last
// two records are not stars: they fill the Sun's and the Moon's sky slots
// until the first computation of positions replaces them.
#pragma once

#include <cstdint>

#include "state/observing_state.h"

constexpr int kStarRecordBytes = 8;
// The sky slots hold 1620 points: 1610 stars and the ten bodies. A file
// therefore holds at most 1612 records (the two extra ones fill the Sun's
// and the Moon's slots) and at least 2 (no stars at all).
constexpr int kMaxStarRecords = kMaxStars + 2;
constexpr int kMinStarRecords = 2;

// Reads vdome.xyz from the current directory into the sky slots 1 … N
// (starX, starY, starZ, starMagnitude: each stored integer / 1000) and sets
// starCount = N - 2.
//
// Stops the program (ProgramStop) and leaves the slots untouched when:
//   2    the file does not exist (5 when it may not be read);
//   100  the length is not a whole number of records (the incomplete last
//        record), or the file holds fewer than 2 records;
//   201  the file holds more than 1612 records. Such a file is refused
//        whole rather than cut short: the records are sorted by right
//        ascension, so cutting would silently lose a band of the sky.
void LoadStarCatalogue(ObservingState& state);
