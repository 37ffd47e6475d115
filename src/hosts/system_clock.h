// The system clock in whole seconds since 1970-01-01 00:00 UTC, in 64 bits
// on every platform (the browser build's time_t has 32, which would end in
// January 2038).
#pragma once

long long SystemClockSeconds();
