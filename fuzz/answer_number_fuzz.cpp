// The number conversions of typed answers (the dialogs' entries, the setup
// program's answers, the outline files' lines): any text is a number in
// range or refused, and a number read back from its text is itself. The
// text of a real with enough decimals reads back exactly; with the two
// decimals the screens show, within half a hundredth.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/real48.h"
#include "fuzz_folder.h"
#include "screens/outline_file.h"
#include "shell/echoed_text.h"

namespace {

// Decimals that tell every real apart: the smallest step between two
// Real48 values, at the bottom of the range, is 2^-167 (about 5e-51).
constexpr int kExactDecimals = 60;
// The decimals of the time table and of the setup program's answers.
constexpr int kShownDecimals = 2;
// Half a unit of the last of the 40 bits of a Real48's mantissa, relative.
constexpr double kHalfStep = 0x1p-40;
constexpr double kLargestReal48 = 0x1.fffffffffep126;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool hasNul = text.find('\0') != std::string::npos;

  int16_t whole = 0;
  const bool isWhole = ParseInt16(text.c_str(), whole);
  if (isWhole) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    FUZZ_CHECK(value == whole);
    int16_t back = 0;
    FUZZ_CHECK(ParseInt16(FormatInt(whole).c_str(), back) && back == whole);
  }

  Real48 real;
  const bool isReal = ParseReal48(text.c_str(), real);
  if (isReal) {
    const double value = real.ToDouble();
    FUZZ_CHECK(std::isfinite(value) && std::fabs(value) <= kLargestReal48);
    Real48 back;
    FUZZ_CHECK(ParseReal48(FormatReal48(real, 0, kExactDecimals).c_str(), back));
    FUZZ_CHECK(back == real);
    FUZZ_CHECK(ParseReal48(FormatReal48(real, 0, kShownDecimals).c_str(), back));
    FUZZ_CHECK(std::fabs(back.ToDouble() - value) <= 0.005 + std::fabs(value) * 2 * kHalfStep);
  }

  // The entries take what the plain conversions take, but for an embedded
  // NUL (an extended key's first byte), and give the same number.
  Real48 entry;
  FUZZ_CHECK(ConvertEntryReal(text, entry) == (isReal && !hasNul));
  if (isReal && !hasNul) FUZZ_CHECK(entry == real);
  int16_t entryWhole = 0;
  FUZZ_CHECK(ConvertEntryInt16(text, entryWhole) == (isWhole && !hasNul));
  if (isWhole && !hasNul) FUZZ_CHECK(entryWhole == whole);

  // An outline line is a whole number after leading blanks, or 0.
  const size_t start = text.find_first_not_of(' ');
  int16_t lineWhole = 0;
  const bool lineIsWhole =
      !hasNul && start != std::string::npos && ParseInt16(text.c_str() + start, lineWhole);
  FUZZ_CHECK(OutlineLineValue(text) == (lineIsWhole ? lineWhole : 0));
  return 0;
}
