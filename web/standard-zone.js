// This computer's standard time as the setup's answer to the zone
// question: hours west of Greenwich, east negative, summer time not
// counted. The setup's own hint finds it by the same rule
// (src/setup/zone_hint.cpp, StandardUtcOffsetSeconds). And a latitude to
// start from: the browser's zone by name and its principal city's
// latitude, from the time-zone database's table (zone-cities.js, made by
// the build). No DOM here, so that node's tests import it as the page does.
import { ZONE_CITY_LATITUDES } from './zone-cities.js';

// The moments sampled: noon UTC on the 15th of twelve months in a row,
// far from the days on which the clocks change.
const MONTHS_SAMPLED = 12;
const SAMPLE_DAY = 15;
const SAMPLE_HOUR = 12;
const MINUTES_PER_HOUR = 60;
// The zones the setup takes, in hours west of Greenwich.
const WESTMOST_ZONE = 12;
const EASTMOST_ZONE = -12;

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

// "UTC+5:30", "UTC-3:30", "UTC+13" for an offset in minutes west.
function utcOffsetText(minutesWest) {
  const magnitude = Math.abs(minutesWest);
  const hours = Math.floor(magnitude / MINUTES_PER_HOUR);
  const minutes = magnitude % MINUTES_PER_HOUR;
  let text = 'UTC' + (minutesWest > 0 ? '-' : '+') + hours;
  if (minutes !== 0) text += (minutes < 10 ? ':0' : ':') + minutes;
  return text;
}

const setupTakes = (zone) => zone >= EASTMOST_ZONE && zone <= WESTMOST_ZONE;
const BEYOND = ', beyond the zones the setup takes (' + EASTMOST_ZONE + ' to ' + WESTMOST_ZONE + ')';

// The hint for a standard offset in minutes west, word for word the
// setup's (ZoneHintText): only answers the setup takes, whole hours from
// -12 to 12; between two whole hours the one nearer Greenwich first.
export function zoneHintText(minutesWest) {
  const lead = 'this computer: ';
  if (minutesWest % MINUTES_PER_HOUR === 0) {
    const zone = minutesWest / MINUTES_PER_HOUR + 0;  // + 0: never -0
    if (!setupTakes(zone)) return lead + utcOffsetText(minutesWest) + BEYOND;
    const side = zone > 0 ? 'west of Greenwich is positive' : zone < 0 ? 'east of Greenwich is negative' : 'Greenwich';
    return lead + 'answer ' + zone + ' (' + side + '; standard time)';
  }
  const towardGreenwich = Math.trunc(minutesWest / MINUTES_PER_HOUR) + 0;
  const away = towardGreenwich + (minutesWest < 0 ? -1 : 1);
  const answers = [towardGreenwich, away].filter(setupTakes);
  const text = lead + utcOffsetText(minutesWest) + ', not a whole hour';
  if (answers.length === 0) return text + BEYOND;
  return text + '; answer ' + answers.join(' or ');
}

// The hint for this computer's zone now.
export function thisComputersZoneHint() {
  const now = new Date();
  return zoneHintText(standardMinutesWest(now.getFullYear(), now.getMonth(),
    (moment) => new Date(moment).getTimezoneOffset()));
}

// --- The zone's city -------------------------------------------------------

const SECONDS_PER_DEGREE = 3600;
const SECONDS_PER_MINUTE = 60;
const HUNDREDTHS = 100;
// An ISO 6709 latitude: a sign, degrees and minutes, and maybe seconds.
const ISO_LATITUDE = /^([+-])(\d{2})(\d{2})(\d{2})?$/;

// The latitude written `coordinate` (ISO 6709, "+5230" or "+404251") in
// hundredths of a degree, north positive, halves away from zero: whole
// numbers throughout, so that no binary fraction decides a half.
export function latitudeHundredths(coordinate) {
  const match = ISO_LATITUDE.exec(coordinate);
  if (!match) return null;
  const [, sign, degrees, minutes, seconds = '0'] = match;
  const total = Number(degrees) * SECONDS_PER_DEGREE + Number(minutes) * SECONDS_PER_MINUTE + Number(seconds);
  const hundredths = Math.floor((total * HUNDREDTHS * 2 + SECONDS_PER_DEGREE) / (2 * SECONDS_PER_DEGREE));
  return sign === '-' ? -hundredths : hundredths;
}

// The database's zones that stand for an offset alone, with no city (the
// setup's rule, src/setup/zone_city.cpp): UTC and its other names, and the
// Etc area's names of letters, digits, '+' and '-'.
const ZONE_WITHOUT_CITY = /^(?:UTC|UCT|GMT|GMT0|GMT\+0|GMT-0|Zulu|Universal|Greenwich|Etc\/[A-Za-z0-9+-]{1,16})$/;

// The line that names `zone` (a time-zone name such as the browser's,
// Intl.DateTimeFormat().resolvedOptions().timeZone) and its city's
// latitude in degrees (two decimals at most, trailing zeros dropped), or
// says that the zone is not in the table. Nothing is typed from it: the
// person types the latitude.
export function zoneCityLine(zone) {
  const hundredths = Object.hasOwn(ZONE_CITY_LATITUDES, zone) ? latitudeHundredths(ZONE_CITY_LATITUDES[zone]) : null;
  if (hundredths === null && ZONE_WITHOUT_CITY.test(zone)) {
    return 'this computer\'s zone is ' + zone + ', which has no city; type the latitude, north positive';
  }
  if (hundredths === null) return 'this computer\'s zone is not known; type the latitude, north positive';
  return 'this computer\'s zone is ' + zone + ', whose city lies at ' + String(hundredths / HUNDREDTHS);
}

// The browser's time zone by name ('' when it gives none).
export function browserZone() {
  return Intl.DateTimeFormat().resolvedOptions().timeZone || '';
}
