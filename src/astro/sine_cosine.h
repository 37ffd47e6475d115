// Sine and cosine of one angle together: the same Real48 values as Sin and
// Cos, in a fraction of their time.
//
// The engine needs the sine and the cosine of some eighty angles per
// computation. Each pair is formed in double precision from a table of the
// sines and cosines of whole steps of π/128 and short Taylor series for
// the rest (at most half a step), then rounded to Real48 once, as Sin and
// Cos round their own extended-precision results. Where the double result
// lies too close to a point half-way between two Real48 values for that
// rounding to be certain, Sin or Cos gives the value.
#pragma once

#include "common/real48.h"

struct SineCosine {
  Real48 sine;
  Real48 cosine;
};

// x in radians, any value: {Sin(x), Cos(x)}.
SineCosine SinCos(Real48 x);
