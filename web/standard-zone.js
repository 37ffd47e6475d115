// This computer's standard time as the setup's answer to the zone
// question: hours west of Greenwich, east negative, summer time not
// counted. The setup's own hint finds it by the same rule
// (src/setup/zone_hint.cpp, StandardUtcOffsetSeconds). No DOM here, so
// that node's tests import it as the page does.

// The moments sampled: noon UTC on the 15th of twelve months in a row,
// far from the days on which the clocks change.
const MONTHS_SAMPLED = 12;
const SAMPLE_DAY = 15;
const SAMPLE_HOUR = 12;
const MINUTES_PER_HOUR = 60;

// The standard offset in minutes WEST of UTC (the sign getTimezoneOffset
// gives) from `month` (0 to 11) of `year` on: of the offsets
// `minutesWestAt(utcMilliseconds)` at the sampled moments of that month and
// the eleven after it, the one furthest west, since summer time moves the
// clocks forward. A year of months holds each season whichever the
// hemisphere and however its summer time is placed; the months from now on
// leave out an offset the zone has given up. (Ireland's winter time, which
// the time-zone data marks as its daylight saving, is thus its standard.)
export function standardMinutesWest(year, month, minutesWestAt) {
  let westmost = -Infinity;
  for (let later = 0; later < MONTHS_SAMPLED; ++later) {
    // Date.UTC carries a month past December into the next year.
    const moment = Date.UTC(year, month + later, SAMPLE_DAY, SAMPLE_HOUR);
    westmost = Math.max(westmost, minutesWestAt(moment));
  }
  return westmost;
}

// The answer for this computer's zone now, in hours (a fraction for a
// zone between two whole hours).
export function standardZoneAnswer() {
  const now = new Date();
  const minutesWest = standardMinutesWest(now.getFullYear(), now.getMonth(),
    (moment) => new Date(moment).getTimezoneOffset());
  return String(minutesWest / MINUTES_PER_HOUR);
}
