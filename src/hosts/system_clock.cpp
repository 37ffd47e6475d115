#include "hosts/system_clock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

#include <cmath>
#else
#include <ctime>
#endif

namespace {

[[maybe_unused]] constexpr double kMsPerSecond = 1000.0;

}  // namespace

long long SystemClockSeconds() {
#ifdef __EMSCRIPTEN__
  // The browser's clock, Date.now() in ms: the C library's time() there
  // keeps 32 bits and turns 2038 into 1901. Floored, so that a moment
  // before 1970 is the second it falls in.
  return static_cast<long long>(std::floor(emscripten_date_now() / kMsPerSecond));
#else
  // time(), whose time_t has 64 bits here, and which a clock set for a
  // test (faketime) answers; the C++ clock may read the kernel's own.
  return static_cast<long long>(std::time(nullptr));
#endif
}
