// The answer to the time-zone question for this computer's own zone.
//
// The setup stores the zone as whole hours WEST of Greenwich (east is
// negative) and the main program takes clock times as the zone's standard
// time, so the hint is the zone's standard offset, summer time not counted.
#pragma once

#include <string>

// The standard offset from UTC, in seconds EAST, of the time zone this
// process runs in (TZ, or the system's zone), in `year`: of the offsets
// at noon on 15 January and 15 July, the smaller one, since summer time
// moves the clocks forward. (The time-zone data marks some zones' winter
// time as their daylight-saving time, Ireland's among them, so the flag
// for daylight saving is not what decides.)
long StandardUtcOffsetSeconds(int year);

// The hint for a standard offset in seconds east of UTC, e.g.
//   "this computer: answer -1 (east of Greenwich is negative; standard time)"
//   "this computer: UTC+5:30, not a whole hour; answer -5 or -6"
std::string ZoneHintText(long offsetSecondsEast);

// The hint for this computer now: the zone's standard offset this year.
std::string ThisComputersZoneHint();
