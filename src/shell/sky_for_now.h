// The start-up answered for a sky of this moment: the keys that answer the
// title and the start-up questions with the default place, a facing, and
// the date and clock time of now in the default zone's standard time.
//
// The zone, whole hours west of Greenwich, is subtracted here from the
// system clock (UTC, seconds) to give the local date and clock hh.mm that
// are typed. The default place's answer copies the same zone into the
// state's timeZone (hours), and the engine adds it back: ComputeSiderealTime
// (astro/time_scales.h) takes UT hours = local hours + timeZone, and
// ComputeDayCount takes the UT day = day + (local hours + timeZone) / 24.
// So the picture's UT is the system clock's to the minute typed.
#pragma once

#include <cstdint>
#include <string>

// The horizon question's answer ('1' north, '2' south, '3' east, '4' west)
// for a compass word ("north", "south", "east", "west"; lower case), or 0
// for any other word.
char HorizonChoiceOf(const std::string& facing);

// The key script (the headless runner's syntax) that answers: any key at
// the title, viewing mode 1, the default place, `horizonChoice`, then the
// year, month, day and the clock time hh.mm of `utc` in the standard time
// of `defaultTimeZone` (hours west of Greenwich: local = UTC - zone), in
// the Gregorian calendar, for any moment (`utc` in seconds since
// 1970-01-01 00:00 UTC, before it negative). The time zone is not asked for
// the default place. A year of that moment beyond the year question's
// range (-32768 to 32767) throws ProgramStop with kExitRangeCheck
// (common/program_stop.h): no key is typed then.
// With `periodicHours` (the update interval as typed, hours) it answers
// viewing mode 2 and that interval instead, for the periodic mode from now.
std::string SkyForNowKeys(int16_t defaultTimeZone, long long utc, char horizonChoice,
                          const std::string& periodicHours = "");
