/*
 * Checks how text becomes Real48 and int16_t values and how Real48 values become text. Table rows
 * drive the parameterised tests, one test for each row; plain tests add exact rounding and the
 * int16_t range. A last random test formats the same values with FormatReal48 and with
 * FormatReal48ByExpansion and demands equal strings, so the second serves as the reference for the
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/real48.h"
#include "support/case_name.h"

namespace {

struct ParseCase {
  const char* text;
  bool converts;
  double value;
};

class Real48Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Real48Parse, WholeTextMustConvert) {
  const ParseCase& c = GetParam();
  // No row parses to -123, so a refused text that still wrote to its output would show in the last
  // check.
  Real48 out(-123.0);
  ASSERT_EQ(ParseReal48(c.text, out), c.converts) << c.text;
  // The expected number goes through Real48 too: 34.05 has no exact binary form, and the double
  // nearest to it carries more bits than the format keeps.
  if (c.converts)
    EXPECT_EQ(out.ToDouble(), Real48(c.value).ToDouble()) << c.text;
  else
    EXPECT_EQ(out.ToDouble(), -123.0) << "left alone";
}

// 1e39 is well formed but lies beyond the largest Real48, about 1.7e38. GoogleTest refuses
// duplicate test names, so TextName has to tell " 5", "5 " and "5." apart.
INSTANTIATE_TEST_SUITE_P(Texts, Real48Parse,
                         ::testing::Values(ParseCase{"34.05", true, 34.05},
                                           ParseCase{"-90", true, -90}, ParseCase{"+8", true, 8},
                                           ParseCase{"1E30", true, 1e30},
                                           ParseCase{"2.5e-3", true, 0.0025},
                                           ParseCase{"20.75", true, 20.75}, ParseCase{"0", true, 0},
                                           ParseCase{"12x", false, 0}, ParseCase{"", false, 0},
                                           ParseCase{" 5", false, 0}, ParseCase{"5 ", false, 0},
                                           ParseCase{".5", false, 0}, ParseCase{"5.", false, 0},
                                           ParseCase{"1e", false, 0}, ParseCase{"--1", false, 0},
                                           ParseCase{"1e39", false, 0}, ParseCase{"y", false, 0},
                                           ParseCase{"E", false, 0}),
                         [](const auto& info) { return "Text" + TextName(info.param.text); });

TEST(Real48Parse, GivesTheNearestValueOfTheFormat) {
  Real48 a;
  ASSERT_TRUE(ParseReal48("0.85", a));
  EXPECT_EQ(a, 0.85_r);
  ASSERT_TRUE(ParseReal48("0.0174533", a));
  EXPECT_EQ(a, 0.0174533_r);
  // 1 + 2^-40 (the midpoint) + a little: rounds up, although the nearest
  // double below the text would round down.
  ASSERT_TRUE(ParseReal48("1.000000000000909494701772928237915039062500001", a));
  // The format keeps 40 significant bits, so the next value above 1 is 1 + 2^-39. Going through a
  // double would first drop the small tail and leave the exact midpoint, which then falls to 1.
  EXPECT_EQ(a.ToDouble(), 1.0 + 0x1p-39);
  ASSERT_TRUE(ParseReal48("1.0000000000009094947017729282379150390625", a));  // exact tie
  EXPECT_EQ(a.ToDouble(), 1.0);
}

TEST(Int16Parse, RangeAndSyntax) {
  int16_t v = 99;
  EXPECT_TRUE(ParseInt16("-32768", v));
  EXPECT_EQ(v, -32768);
  EXPECT_TRUE(ParseInt16("1989", v));
  EXPECT_EQ(v, 1989);
  EXPECT_FALSE(ParseInt16("32768", v));
  EXPECT_FALSE(ParseInt16("12x", v));
  EXPECT_FALSE(ParseInt16("1.5", v));
  EXPECT_FALSE(ParseInt16("", v));
  EXPECT_FALSE(ParseInt16("99999999999999999999", v));
  // Still 1989 after five refused texts: a failure leaves the output as it was, even where twenty
  // digits overflow 64 bits.
  EXPECT_EQ(v, 1989);
}

struct FormatCase {
  double value;
  int width, decimals;
  const char* text;
};

class Real48Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Real48Format, WidthAndDecimals) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatReal48(Real48(c.value), c.width, c.decimals), c.text);
}

// Width is a minimum, filled with blanks on the left. A negative value that rounds to zero loses
// its sign: -0.2 gives " 0".
INSTANTIATE_TEST_SUITE_P(
    Formats, Real48Format,
    ::testing::Values(FormatCase{2447586.3541, 8, 2, "2447586.35"},  // wider: written whole
                      FormatCase{8, 3, 0, "  8"}, FormatCase{5, 2, 0, " 5"},
                      FormatCase{0.875, 1, 2, "0.88"},  // half away from zero
                      FormatCase{0.125, 1, 2, "0.13"}, FormatCase{-0.125, 1, 2, "-0.13"},
                      FormatCase{44.999, 2, 0, "45"}, FormatCase{59.6, 2, 0, "60"},
                      FormatCase{-8, 3, 0, " -8"}, FormatCase{-0.2, 2, 0, " 0"},
                      FormatCase{9.995, 1, 2, "9.99"}),  // 9.995 is stored below the half
    [](const auto& info) {
      return NumberName(info.param.value) + "_Width" + std::to_string(info.param.width) +
             "_Decimals" + std::to_string(info.param.decimals);
    });

}  // namespace

namespace {

// Real48 values of every kind the screens write and beyond: random
// significands over the whole range the integer arithmetic covers and
// past its edges (2^-80 … 2^70), binary fractions j / 2^t whose decimal
// digits end in an exact half at many places, and whole numbers.
Real48 RandomFormatValue(std::mt19937_64& random) {
  auto number = [&](long long low, long long high) {
    return std::uniform_int_distribution<long long>(low, high)(random);
  };
  const double sign = number(0, 1) ? -1.0 : 1.0;
  switch (number(0, 2)) {
    case 0: {
      // From 2^39 to 2^40 - 1 the significand has exactly 40 bits, which Real48 holds without
      // rounding; with the top exponent of 30 the values end just below 2^70.
      const double significand = static_cast<double>(number(1LL << 39, (1LL << 40) - 1));
      return Real48(sign * std::ldexp(significand, static_cast<int>(number(-120, 30))));
    }
    // For example j = 1 and t = 3 give 0.125, an exact half at two decimals.
    case 1:
      return Real48(sign * std::ldexp(static_cast<double>(number(0, 1 << 20)),
                                      -static_cast<int>(number(0, 12))));
    default:
      return Real48(sign * static_cast<double>(number(0, 1LL << 40)));
  }
}

}  // namespace

TEST(Real48Format, TheIntegerArithmeticWritesWhatTheDecimalExpansionShows) {
  std::mt19937_64 random(20270104);
  constexpr int kValues = 200000;
  for (int n = 0; n < kValues; ++n) {
    const Real48 value = RandomFormatValue(random);
    const int decimals = static_cast<int>(random() % 23), width = static_cast<int>(random() % 14);
    ASSERT_EQ(FormatReal48(value, width, decimals), FormatReal48ByExpansion(value, width, decimals))
        << std::hexfloat << value.ToDouble() << " width " << width << " decimals " << decimals;
  }
}
