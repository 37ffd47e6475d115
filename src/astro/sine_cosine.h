// Sine and cosine of one angle together, within Real48 precision.
//
// The engine needs the sine and the cosine of some eighty angles per
// computation. Each pair is built by angle addition from a table of the
// sines and cosines of whole steps of 1/256 turn (made once with Sin and
// Cos) and short Taylor series for the rest, which is at most half a step
// (0.0123 rad): all in Real48 operations, within a few units of the last
// place of Sin and Cos.
#pragma once

#include "common/real48.h"

struct SineCosine {
  Real48 sine;
  Real48 cosine;
};

// x in radians; any value (beyond three turns either way it falls back on
// Sin and Cos).
SineCosine SinCos(Real48 x);
