// Longitude series, arcseconds, added to each body's mean longitude (Sun
// Ls, Moon Lm, the planets L1 … L9). The Sun's and the Moon's are
// geocentric, the planets' heliocentric; mean equinox of date.
//
// Low-precision series of the form of Van Flandern and Pulkkinen (1979).
// Each row: coefficient, power of T, sin / cos / constant, and the
// multiples of the fundamental arguments: {-4586_r, 0, kSin, {{1, kGm},
// {-2, kDm}}} is −4586″ sin(Gm − 2Dm).
#include "astro/series_tables.h"

namespace {

// Sun, 12 terms, arcseconds.
const SeriesTerm kSunLongitude[] = {
    {6910_r, 0, kSin, {{1, kGs}}},
    {72_r, 0, kSin, {{2, kGs}}},
    {-17_r, 1, kSin, {{1, kGs}}},
    {-7_r, 0, kCos, {{1, kGs}, {-1, kG5}}},
    {6_r, 0, kSin, {{1, kLm}, {-1, kLs}}},
    {5_r, 0, kSin, {{4, kGs}, {-8, kG4}, {3, kG5}}},
    {-5_r, 0, kCos, {{2, kGs}, {-2, kG2}}},
    {-4_r, 0, kSin, {{1, kGs}, {-1, kG2}}},
    {4_r, 0, kCos, {{4, kGs}, {-8, kG4}, {3, kG5}}},
    {3_r, 0, kSin, {{2, kGs}, {-2, kG2}}},
    {-3_r, 0, kSin, {{1, kG5}}},
    {-3_r, 0, kSin, {{2, kGs}, {-2, kG5}}},
};

// Moon, 55 terms, arcseconds.
const SeriesTerm kMoonLongitude[] = {
    {22640_r, 0, kSin, {{1, kGm}}},
    {-4586_r, 0, kSin, {{1, kGm}, {-2, kDm}}},
    {2370_r, 0, kSin, {{2, kDm}}},
    {769_r, 0, kSin, {{2, kGm}}},
    {-668_r, 0, kSin, {{1, kGs}}},
    {-412_r, 0, kSin, {{2, kFm}}},
    {-212_r, 0, kSin, {{2, kGm}, {-2, kDm}}},
    {-206_r, 0, kSin, {{1, kGm}, {-2, kDm}, {1, kGs}}},
    {192_r, 0, kSin, {{1, kGm}, {2, kDm}}},
    {165_r, 0, kSin, {{2, kDm}, {-1, kGs}}},
    {148_r, 0, kSin, {{1, kGm}, {-1, kGs}}},
    {-125_r, 0, kSin, {{1, kDm}}},
    {-110_r, 0, kSin, {{1, kGm}, {1, kGs}}},
    {-55_r, 0, kSin, {{2, kFm}, {-2, kDm}}},
    {-45_r, 0, kSin, {{1, kGm}, {2, kFm}}},
    {40_r, 0, kSin, {{1, kGm}, {-2, kFm}}},
    {-38_r, 0, kSin, {{1, kGm}, {-4, kDm}}},
    {36_r, 0, kSin, {{3, kGm}}},
    {-31_r, 0, kSin, {{2, kGm}, {-4, kDm}}},
    {28_r, 0, kSin, {{1, kGm}, {-2, kDm}, {-1, kGs}}},
    {-24_r, 0, kSin, {{2, kDm}, {1, kGs}}},
    {19_r, 0, kSin, {{1, kGm}, {-1, kDm}}},
    {18_r, 0, kSin, {{1, kDm}, {1, kGs}}},
    {15_r, 0, kSin, {{1, kGm}, {2, kDm}, {-1, kGs}}},
    {14_r, 0, kSin, {{2, kGm}, {2, kDm}}},
    {14_r, 0, kSin, {{4, kDm}}},
    {-13_r, 0, kSin, {{3, kGm}, {-2, kDm}}},
    {-11_r, 0, kSin, {{1, kGm}, {16, kLs}, {-18, kL2}}},
    {10_r, 0, kSin, {{2, kGm}, {-1, kGs}}},
    {9_r, 0, kSin, {{1, kGm}, {-2, kFm}, {-2, kDm}}},
    {9_r, 0, kCos, {{1, kGm}, {16, kLs}, {-18, kL2}}},
    {-9_r, 0, kSin, {{2, kGm}, {-2, kDm}, {1, kGs}}},
    {-8_r, 0, kSin, {{1, kGm}, {1, kDm}}},
    {8_r, 0, kSin, {{2, kDm}, {-2, kGs}}},
    {-8_r, 0, kSin, {{2, kGm}, {1, kGs}}},
    {-7_r, 0, kSin, {{2, kGs}}},
    {-7_r, 0, kSin, {{1, kGm}, {-2, kDm}, {2, kGs}}},
    {7_r, 0, kSin, {{1, kOmega}}},
    {-6_r, 0, kSin, {{1, kGm}, {-2, kFm}, {2, kDm}}},
    {-6_r, 0, kSin, {{2, kFm}, {2, kDm}}},
    {-4_r, 0, kSin, {{1, kGm}, {-4, kDm}, {1, kGs}}},
    {4_r, 1, kCos, {{1, kGm}, {16, kLs}, {-18, kL2}}},
    {-4_r, 0, kSin, {{2, kGm}, {2, kFm}}},
    {4_r, 1, kSin, {{1, kGm}, {16, kLs}, {-18, kL2}}},
    {3_r, 0, kSin, {{1, kGm}, {-3, kDm}}},
    {-3_r, 0, kSin, {{1, kGm}, {2, kDm}, {1, kGs}}},
    {-3_r, 0, kSin, {{2, kGm}, {-4, kDm}, {1, kGs}}},
    {3_r, 0, kSin, {{1, kGm}, {-2, kGs}}},
    {3_r, 0, kSin, {{1, kGm}, {-2, kDm}, {-2, kGs}}},
    {-2_r, 0, kSin, {{2, kGm}, {-2, kDm}, {-1, kGs}}},
    {-2_r, 0, kSin, {{2, kFm}, {-2, kDm}, {1, kGs}}},
    {2_r, 0, kSin, {{1, kGm}, {4, kDm}}},
    {2_r, 0, kSin, {{4, kGm}}},
    {2_r, 0, kSin, {{4, kDm}, {-1, kGs}}},
    {2_r, 0, kSin, {{2, kGm}, {-1, kDm}}},
};

// Mercury, 15 terms, arcseconds.
const SeriesTerm kMercuryLongitude[] = {
    {84378_r, 0, kSin, {{1, kG1}}},
    {10733_r, 0, kSin, {{2, kG1}}},
    {1892_r, 0, kSin, {{3, kG1}}},
    {-646_r, 0, kSin, {{2, kF1}}},
    {381_r, 0, kSin, {{4, kG1}}},
    {-306_r, 0, kSin, {{1, kG1}, {-2, kF1}}},
    {-274_r, 0, kSin, {{1, kG1}, {2, kF1}}},
    {-92_r, 0, kSin, {{2, kG1}, {2, kF1}}},
    {83_r, 0, kSin, {{5, kG1}}},
    {-28_r, 0, kSin, {{3, kG1}, {2, kF1}}},
    {25_r, 0, kSin, {{2, kG1}, {-2, kF1}}},
    {19_r, 0, kSin, {{6, kG1}}},
    {-9_r, 0, kSin, {{4, kG1}, {2, kF1}}},
    {8_r, 1, kSin, {{1, kG1}}},
    {7_r, 0, kCos, {{2, kG1}, {-5, kG2}}},
};

// Venus, 6 terms, arcseconds.
const SeriesTerm kVenusLongitude[] = {
    {2814_r, 0, kSin, {{1, kG2}}},
    {-181_r, 0, kSin, {{2, kF2}}},
    {-20_r, 1, kSin, {{1, kG2}}},
    {12_r, 0, kSin, {{2, kG2}}},
    {-10_r, 0, kCos, {{2, kGs}, {-2, kG2}}},
    {7_r, 0, kCos, {{3, kGs}, {-3, kG2}}},
};

// Mars, 23 terms, arcseconds.
const SeriesTerm kMarsLongitude[] = {
    {38451_r, 0, kSin, {{1, kG4}}},
    {2238_r, 0, kSin, {{2, kG4}}},
    {181_r, 0, kSin, {{3, kG4}}},
    {-52_r, 0, kSin, {{2, kF4}}},
    {37_r, 1, kSin, {{1, kG4}}},
    {-22_r, 0, kCos, {{1, kG4}, {-2, kG5}}},
    {-19_r, 0, kSin, {{1, kG4}, {-1, kG5}}},
    {17_r, 0, kCos, {{1, kG4}, {-1, kG5}}},
    {17_r, 0, kSin, {{4, kG4}}},
    {-16_r, 0, kCos, {{2, kG4}, {-2, kG5}}},
    {13_r, 0, kCos, {{1, kGs}, {-2, kG4}}},
    {-10_r, 0, kSin, {{1, kG4}, {-2, kF4}}},
    {-10_r, 0, kSin, {{1, kG4}, {2, kF4}}},
    {7_r, 0, kCos, {{1, kGs}, {-1, kG4}}},
    {-7_r, 0, kCos, {{2, kGs}, {-3, kG4}}},
    {-5_r, 0, kSin, {{1, kG2}, {-3, kG4}}},
    {-5_r, 0, kSin, {{1, kGs}, {-1, kG4}}},
    {-5_r, 0, kSin, {{1, kGs}, {-2, kG4}}},
    {-4_r, 0, kCos, {{2, kGs}, {-4, kG4}}},
    {4_r, 1, kSin, {{2, kG4}}},
    {4_r, 0, kCos, {{1, kG5}}},
    {3_r, 0, kCos, {{1, kG2}, {-3, kG4}}},
    {3_r, 0, kSin, {{2, kG4}, {-2, kG5}}},
};

// Jupiter, 54 terms, arcseconds.
const SeriesTerm kJupiterLongitude[] = {
    {19934_r, 0, kSin, {{1, kG5}}},
    {5023_r, 1, kConstant, {}},
    {2511_r, 0, kConstant, {}},
    {1093_r, 0, kCos, {{2, kG5}, {-5, kG6}}},
    {601_r, 0, kSin, {{2, kG5}}},
    {-479_r, 0, kSin, {{2, kG5}, {-5, kG6}}},
    {-185_r, 0, kSin, {{2, kG5}, {-2, kG6}}},
    {137_r, 0, kSin, {{3, kG5}, {-5, kG6}}},
    {-131_r, 0, kSin, {{1, kG5}, {-2, kG6}}},
    {79_r, 0, kCos, {{1, kG5}, {-1, kG6}}},
    {-76_r, 0, kCos, {{2, kG5}, {-2, kG6}}},
    {-74_r, 1, kCos, {{1, kG5}}},
    {68_r, 1, kSin, {{1, kG5}}},
    {66_r, 0, kCos, {{2, kG5}, {-3, kG6}}},
    {63_r, 0, kCos, {{3, kG5}, {-5, kG6}}},
    {53_r, 0, kCos, {{1, kG5}, {-5, kG6}}},
    {49_r, 0, kSin, {{2, kG5}, {-3, kG6}}},
    {-43_r, 1, kSin, {{2, kG5}, {-5, kG6}}},
    {-37_r, 0, kCos, {{1, kG5}}},
    {25_r, 0, kSin, {{2, kL5}}},
    {25_r, 0, kSin, {{3, kG5}}},
    {-23_r, 0, kSin, {{1, kG5}, {-5, kG6}}},
    {-19_r, 1, kCos, {{2, kG5}, {-5, kG6}}},
    {17_r, 0, kCos, {{2, kG5}, {-4, kG6}}},
    {17_r, 0, kCos, {{3, kG5}, {-3, kG6}}},
    {-14_r, 0, kSin, {{1, kG5}, {-1, kG6}}},
    {-13_r, 0, kSin, {{3, kG5}, {-4, kG6}}},
    {-9_r, 0, kCos, {{2, kL5}}},
    {9_r, 0, kCos, {{1, kG6}}},
    {-9_r, 0, kSin, {{1, kG6}}},
    {-9_r, 0, kSin, {{3, kG5}, {-2, kG6}}},
    {9_r, 0, kSin, {{4, kG5}, {-5, kG6}}},
    {9_r, 0, kSin, {{2, kG5}, {-6, kG6}, {3, kG7}}},
    {7_r, 0, kCos, {{3, kG5}, {-4, kG6}}},
    {-7_r, 0, kCos, {{1, kG5}, {-3, kG6}}},
    {-7_r, 0, kSin, {{4, kG5}, {-10, kG6}}},
    {-7_r, 0, kSin, {{1, kG5}, {-3, kG6}}},
    {6_r, 0, kCos, {{4, kG5}, {-5, kG6}}},
    {-6_r, 0, kSin, {{3, kG5}, {-3, kG6}}},
    {5_r, 0, kCos, {{2, kG6}}},
    {-4_r, 0, kSin, {{4, kG5}, {-4, kG6}}},
    {-4_r, 0, kCos, {{3, kG6}}},
    {4_r, 0, kCos, {{2, kG5}, {-1, kG6}}},
    {-4_r, 0, kCos, {{3, kG5}, {-2, kG6}}},
    {-4_r, 1, kCos, {{2, kG5}}},
    {3_r, 1, kSin, {{2, kG5}}},
    {3_r, 0, kCos, {{5, kG6}}},
    {3_r, 0, kCos, {{5, kG5}, {-10, kG6}}},
    {3_r, 0, kSin, {{2, kG6}}},
    {-2_r, 0, kSin, {{2, kL5}, {-1, kG5}}},
    {2_r, 0, kSin, {{2, kL5}, {1, kG5}}},
    {-2_r, 1, kSin, {{3, kG5}, {-5, kG6}}},
    {-2_r, 1, kSin, {{1, kG5}, {-5, kG6}}},
    {-8_r, 0, kCos, {{4, kG5}, {-10, kG6}}},
};

// Saturn, 78 terms, arcseconds.
const SeriesTerm kSaturnLongitude[] = {
    {23045_r, 0, kSin, {{1, kG6}}},
    {5014_r, 1, kConstant, {}},
    {-2689_r, 0, kCos, {{2, kG5}, {-5, kG6}}},
    {2507_r, 0, kConstant, {}},
    {1177_r, 0, kSin, {{2, kG5}, {-5, kG6}}},
    {-826_r, 0, kCos, {{2, kG5}, {-4, kG6}}},
    {802_r, 0, kSin, {{2, kG6}}},
    {425_r, 0, kSin, {{1, kG5}, {-2, kG6}}},
    {-229_r, 1, kCos, {{1, kG6}}},
    {-153_r, 0, kCos, {{2, kG5}, {-6, kG6}}},
    {-142_r, 1, kSin, {{1, kG6}}},
    {-114_r, 0, kCos, {{1, kG6}}},
    {101_r, 1, kSin, {{2, kG5}, {-5, kG6}}},
    {-70_r, 0, kCos, {{2, kL6}}},
    {67_r, 0, kSin, {{2, kL6}}},
    {66_r, 0, kSin, {{2, kG5}, {-6, kG6}}},
    {60_r, 1, kCos, {{2, kG5}, {-5, kG6}}},
    {41_r, 0, kSin, {{1, kG5}, {-3, kG6}}},
    {39_r, 0, kSin, {{3, kG6}}},
    {31_r, 0, kSin, {{1, kG5}, {-1, kG6}}},
    {31_r, 0, kSin, {{2, kG5}, {-2, kG6}}},
    {-29_r, 0, kCos, {{2, kG5}, {-3, kG6}}},
    {-28_r, 0, kSin, {{2, kG5}, {-6, kG6}, {3, kG7}}},
    {28_r, 0, kCos, {{1, kG5}, {-3, kG6}}},
    {22_r, 1, kSin, {{2, kG5}, {-4, kG6}}},
    {-22_r, 0, kSin, {{1, kG6}, {-3, kG7}}},
    {20_r, 0, kSin, {{2, kG5}, {-3, kG6}}},
    {20_r, 0, kCos, {{4, kG5}, {-10, kG6}}},
    {19_r, 0, kCos, {{2, kG6}, {-3, kG7}}},
    {19_r, 0, kSin, {{4, kG5}, {-10, kG6}}},
    {-17_r, 1, kCos, {{2, kG6}}},
    {-16_r, 0, kCos, {{1, kG6}, {-3, kG7}}},
    {-12_r, 0, kSin, {{2, kG5}, {-4, kG6}}},
    {12_r, 0, kCos, {{1, kG5}}},
    {-12_r, 0, kSin, {{2, kG6}, {-2, kG7}}},
    {-11_r, 1, kSin, {{2, kG6}}},
    {-11_r, 0, kCos, {{2, kG5}, {-7, kG6}}},
    {10_r, 0, kSin, {{2, kG6}, {-3, kG7}}},
    {10_r, 0, kCos, {{2, kG5}, {-2, kG6}}},
    {9_r, 0, kSin, {{4, kG5}, {-9, kG6}}},
    {-8_r, 0, kSin, {{1, kG6}, {-2, kG7}}},
    {-8_r, 0, kCos, {{1, kL6}, {1, kG6}}},
    {8_r, 0, kCos, {{2, kL6}, {-1, kG6}}},
    {8_r, 0, kCos, {{1, kG6}, {-1, kG7}}},
    {-8_r, 0, kSin, {{2, kL6}, {-1, kG6}}},
    {7_r, 0, kSin, {{2, kL6}, {1, kG6}}},
    {-7_r, 0, kCos, {{1, kG5}, {-2, kG6}}},
    {-7_r, 0, kCos, {{2, kG6}}},
    {-6_r, 1, kSin, {{4, kG5}, {-10, kG6}}},
    {6_r, 1, kCos, {{4, kG5}, {-10, kG6}}},
    {6_r, 1, kSin, {{2, kG5}, {-6, kG6}}},
    {-5_r, 0, kSin, {{3, kG5}, {-7, kG6}}},
    {-5_r, 0, kCos, {{3, kG5}, {-3, kG6}}},
    {-5_r, 0, kCos, {{2, kG6}, {-2, kG7}}},
    {5_r, 0, kSin, {{3, kG5}, {-4, kG6}}},
    {5_r, 0, kSin, {{2, kG5}, {-7, kG6}}},
    {4_r, 0, kSin, {{3, kG5}, {-3, kG6}}},
    {4_r, 0, kSin, {{3, kG5}, {-5, kG6}}},
    {4_r, 1, kCos, {{1, kG5}, {-2, kG6}}},
    {3_r, 1, kCos, {{2, kG5}, {-4, kG6}}},
    {3_r, 0, kCos, {{2, kG5}, {-6, kG6}, {3, kG7}}},
    {-3_r, 1, kSin, {{2, kL6}}},
    {3_r, 1, kCos, {{2, kG5}, {-6, kG6}}},
    {-3_r, 1, kCos, {{2, kL6}}},
    {3_r, 0, kCos, {{3, kG5}, {-7, kG6}}},
    {3_r, 0, kCos, {{4, kG5}, {-9, kG6}}},
    {3_r, 0, kSin, {{3, kG5}, {-6, kG6}}},
    {3_r, 0, kSin, {{2, kG5}, {-1, kG6}}},
    {3_r, 0, kSin, {{1, kG5}, {-4, kG6}}},
    {2_r, 0, kCos, {{3, kG6}, {-3, kG7}}},
    {2_r, 1, kSin, {{1, kG5}, {-2, kG6}}},
    {2_r, 0, kSin, {{4, kG6}}},
    {-2_r, 0, kCos, {{3, kG5}, {-4, kG6}}},
    {-2_r, 0, kCos, {{2, kG5}, {-1, kG6}}},
    {-2_r, 0, kSin, {{2, kG5}, {-7, kG6}, {3, kG7}}},
    {2_r, 0, kCos, {{1, kG5}, {-4, kG6}}},
    {2_r, 0, kCos, {{4, kG5}, {-11, kG6}}},
    {-2_r, 0, kSin, {{1, kG6}, {-1, kG7}}},
};

// Uranus, 38 terms, arcseconds.
const SeriesTerm kUranusLongitude[] = {
    {19397_r, 0, kSin, {{1, kG7}}},
    {570_r, 0, kSin, {{2, kG7}}},
    {-536_r, 1, kCos, {{1, kG7}}},
    {143_r, 0, kSin, {{1, kG6}, {-2, kG7}}},
    {110_r, 1, kSin, {{1, kG7}}},
    {102_r, 0, kSin, {{1, kG6}, {-3, kG7}}},
    {76_r, 0, kCos, {{1, kG6}, {-3, kG7}}},
    {-49_r, 0, kSin, {{1, kG5}, {-1, kG7}}},
    {32_r, 2, kConstant, {}},
    {-30_r, 1, kCos, {{2, kG7}}},
    {29_r, 0, kSin, {{2, kG5}, {-6, kG6}, {3, kG7}}},
    {29_r, 0, kCos, {{2, kG7}, {-2, kG8}}},
    {-28_r, 0, kCos, {{1, kG7}, {-1, kG8}}},
    {23_r, 0, kSin, {{3, kG7}}},
    {-21_r, 0, kCos, {{1, kG5}, {-1, kG7}}},
    {20_r, 0, kSin, {{1, kG7}, {-1, kG8}}},
    {20_r, 0, kCos, {{1, kG6}, {-2, kG7}}},
    {-19_r, 0, kCos, {{1, kG6}, {-1, kG7}}},
    {17_r, 0, kSin, {{2, kG7}, {-3, kG8}}},
    {14_r, 0, kSin, {{3, kG7}, {-3, kG8}}},
    {13_r, 0, kSin, {{1, kG6}, {-1, kG7}}},
    {-12_r, 2, kCos, {{1, kG7}}},
    {-12_r, 0, kCos, {{1, kG7}}},
    {10_r, 0, kSin, {{2, kG7}, {-2, kG8}}},
    {-9_r, 0, kSin, {{2, kF7}}},
    {-9_r, 2, kSin, {{1, kG7}}},
    {9_r, 0, kCos, {{2, kG7}, {-3, kG8}}},
    {8_r, 1, kCos, {{1, kG6}, {-2, kG7}}},
    {7_r, 1, kCos, {{1, kG6}, {-3, kG7}}},
    {-7_r, 1, kSin, {{1, kG6}, {-3, kG7}}},
    {7_r, 1, kSin, {{2, kG7}}},
    {6_r, 0, kSin, {{2, kG5}, {-6, kG6}, {2, kG7}}},
    {6_r, 0, kCos, {{2, kG5}, {-6, kG6}, {2, kG7}}},
    {5_r, 0, kSin, {{1, kG6}, {-4, kG7}}},
    {-4_r, 0, kSin, {{3, kG7}, {-4, kG8}}},
    {4_r, 0, kCos, {{3, kG7}, {-3, kG8}}},
    {-3_r, 0, kCos, {{1, kG8}}},
    {-2_r, 0, kSin, {{1, kG8}}},
};

// Neptune, 14 terms, arcseconds.
const SeriesTerm kNeptuneLongitude[] = {
    {3523_r, 0, kSin, {{1, kG8}}},
    {-50_r, 0, kSin, {{2, kF8}}},
    {-43_r, 1, kCos, {{1, kG8}}},
    {29_r, 0, kSin, {{1, kG5}, {-1, kG8}}},
    {19_r, 0, kSin, {{2, kG8}}},
    {-18_r, 0, kCos, {{1, kG5}, {-1, kG8}}},
    {13_r, 0, kCos, {{1, kG6}, {-1, kG8}}},
    {13_r, 0, kSin, {{1, kG6}, {-1, kG8}}},
    {-9_r, 0, kSin, {{2, kG7}, {-3, kG8}}},
    {9_r, 0, kCos, {{2, kG7}, {-2, kG8}}},
    {-5_r, 0, kCos, {{2, kG7}, {-3, kG8}}},
    {-4_r, 1, kSin, {{1, kG8}}},
    {4_r, 0, kCos, {{1, kG7}, {-2, kG8}}},
    {4_r, 2, kSin, {{1, kG8}}},
};

// Pluto, 12 terms, arcseconds.
const SeriesTerm kPlutoLongitude[] = {
    {101577_r, 0, kSin, {{1, kG9}}},
    {15517_r, 0, kSin, {{2, kG9}}},
    {-3593_r, 0, kSin, {{2, kF9}}},
    {3414_r, 0, kSin, {{3, kG9}}},
    {-2201_r, 0, kSin, {{1, kG9}, {-2, kF9}}},
    {-1871_r, 0, kSin, {{1, kG9}, {2, kF9}}},
    {839_r, 0, kSin, {{4, kG9}}},
    {-757_r, 0, kSin, {{2, kG9}, {2, kF9}}},
    {-285_r, 0, kSin, {{3, kG9}, {2, kF9}}},
    {227_r, 2, kSin, {{1, kG9}}},
    {218_r, 0, kSin, {{2, kG9}, {-2, kF9}}},
    {200_r, 1, kSin, {{1, kG9}}},
};

template <int N>
constexpr SeriesTable Table(const SeriesTerm (&terms)[N]) {
  return SeriesTable{terms, N};
}

}  // namespace

SeriesTable LongitudeTerms(int body) {
  switch (body) {
    case 1:
      return Table(kSunLongitude);
    case 2:
      return Table(kMoonLongitude);
    case 3:
      return Table(kMercuryLongitude);
    case 4:
      return Table(kVenusLongitude);
    case 5:
      return Table(kMarsLongitude);
    case 6:
      return Table(kJupiterLongitude);
    case 7:
      return Table(kSaturnLongitude);
    case 8:
      return Table(kUranusLongitude);
    case 9:
      return Table(kNeptuneLongitude);
    case 10:
      return Table(kPlutoLongitude);
    default:
      return SeriesTable{nullptr, 0};
  }
}
