// The answer to the time-zone question for this computer's own zone.
//
// The setup stores the zone as whole hours WEST of Greenwich (east is
// negative) and the main program takes clock times as the zone's standard
// time, so the hint is the zone's standard offset, summer time not counted.
#pragma once

#include <string>

// The standard offset from UTC, in seconds EAST, of the time zone this
// process runs in (TZ, or the system's zone), from `month` (1 to 12) of
// `year` on: of the offsets at noon UTC on the 15th of that month and of
// the eleven after it, the one furthest west, since summer time moves the
// clocks forward. A year of months holds each season whichever the
// hemisphere and however short or placed its summer time is; the months
// from now on leave out an offset the zone has given up. (The time-zone
// data marks some zones' winter time as their daylight-saving time,
// Ireland's among them, so the flag for daylight saving is not what
// decides.) The page finds its zone's offset by the same rule
// (web/standard-zone.js).
long StandardUtcOffsetSeconds(int year, int month);

// The hint for a standard offset in seconds east of UTC, e.g.
//   "this computer: answer -1 (east of Greenwich is negative; standard time)"
//   "this computer: UTC+5:30, not a whole hour; answer -5 or -6"
std::string ZoneHintText(long offsetSecondsEast);

// The hint for this computer now: the zone's standard offset this year; for
// a TZ the system's time-zone data does not know (which the C library
// takes for UTC), that the zone is unknown.
std::string ThisComputersZoneHint();
