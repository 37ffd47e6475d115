// A term of a position series: coefficient × T^powerOfT × sin or cos of an
// integer combination of the fundamental arguments, or a constant.
#pragma once

#include <cstdint>

#include "common/real48.h"

// Index of each fundamental argument (1 … 33): L mean longitude, G mean
// anomaly, F argument of latitude, D the Moon's mean elongation, Ω the
// Moon's node; suffix m Moon, s Sun, 1 … 9 the planet's place from the Sun.
// clang-format off
enum FundamentalArgument : int8_t {
  kNoArgument = 0,
  kLm = 1,  kGm = 2,  kFm = 3,  kDm = 4,  kOmega = 5,  // Moon (6 empty)
  kLs = 7,  kGs = 8,                                   // Sun
  kL1 = 9,  kG1 = 10, kF1 = 11,                        // Mercury
  kL2 = 12, kG2 = 13, kF2 = 14,                        // Venus
  kL4 = 15, kG4 = 16, kF4 = 17,                        // Mars
  kL5 = 18, kG5 = 19, kF5 = 20,                        // Jupiter
  kL6 = 21, kG6 = 22, kF6 = 23,                        // Saturn
  kL7 = 24, kG7 = 25, kF7 = 26,                        // Uranus
  kL8 = 27, kG8 = 28, kF8 = 29,                        // Neptune (30 empty)
  kL9 = 31, kG9 = 32, kF9 = 33,                        // Pluto
};
// clang-format on
constexpr int kArgumentCount = 33;

enum TermKind : int8_t { kConstant, kSin, kCos };

// multiplier × argument, e.g. {-2, kDm} is −2Dm.
struct ArgumentMultiple {
  int8_t multiplier;
  FundamentalArgument argument;
};

// Longitude and latitude coefficients are arcseconds; distance
// coefficients are astronomical units (the Moon's Earth radii). Unused
// argument slots have multiplier 0.
struct SeriesTerm {
  Real48 coefficient;
  int8_t powerOfT;
  TermKind kind;
  ArgumentMultiple arguments[4];
};

// The terms of one series of one body.
struct SeriesTable {
  const SeriesTerm* terms;
  int count;
};
