// This computer's standard zone on the page (web/standard-zone.js): the
// same table of zones as the setup's hint (tests/setup/standard_zone_cases.txt,
// tests/setup/zone_hint_test.cpp), each zone's offsets given by the
// time-zone data of node's Intl, as a browser's Date has them for its own
// zone. And the line that names the zone's city's latitude, against the
// time-zone database's table the build made its module from.
import { test } from 'node:test';
import assert from 'node:assert';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteModule } from './site.mjs';

const { standardMinutesWest, zoneCityLine, zoneHintText } = await siteModule('standard-zone.js');
const { ZONE_CITY_LATITUDES } = await siteModule('zone-cities.js');

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const CASES = path.join(ROOT, 'tests/setup/standard_zone_cases.txt');
const HINT_CASES = path.join(ROOT, 'tests/setup/zone_hint_cases.txt');

// The rows "ZONE YYYY-MM MINUTES_WEST", months as Date counts them (0 to 11).
function zoneCases() {
  const cases = [];
  for (const line of fs.readFileSync(CASES, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const match = /^(\S+)\s+(\d{4})-(\d{2})\s+(-?\d+)\s*$/.exec(line);
    assert.ok(match, 'unreadable case: ' + line);
    cases.push({ zone: match[1], year: Number(match[2]), month: Number(match[3]) - 1, minutesWest: Number(match[4]) });
  }
  return cases;
}

// The offset of `zone` in minutes west of UTC at a moment (ms since 1970),
// as getTimezoneOffset gives it where that is the computer's zone.
function minutesWestIn(zone) {
  const format = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'longOffset' });
  return (moment) => {
    const name = format.formatToParts(new Date(moment)).find((part) => part.type === 'timeZoneName').value;
    // "GMT" alone, or "GMT+05:30".
    const match = /^GMT(?:([+-])(\d{2}):(\d{2}))?$/.exec(name);
    assert.ok(match, zone + ': offset ' + name);
    if (match[1] === undefined) return 0;
    const east = Number(match[2]) * 60 + Number(match[3]);
    // getTimezoneOffset gives 0 for UTC itself, never -0.
    return match[1] === '+' && east !== 0 ? -east : east;
  };
}

test('named zones give their standard offset, summer time not counted', () => {
  const cases = zoneCases();
  assert.ok(cases.length > 0, CASES);
  for (const { zone, year, month, minutesWest } of cases) {
    assert.strictEqual(standardMinutesWest(year, month, minutesWestIn(zone)), minutesWest,
      zone + ' from ' + year + '-' + (month + 1));
  }
});

// tzdata's tables of zones and their cities, and its zones' links (the
// build's VDOME_ZONE_TABLE, VDOME_ZONE_COUNTRIES and VDOME_ZONE_LINKS).
const ZONE_INFO = '/usr/share/zoneinfo/';
const ZONE_TABLE = process.env.VDOME_ZONE_TABLE || ZONE_INFO + 'zone1970.tab';
const ZONE_COUNTRIES = process.env.VDOME_ZONE_COUNTRIES || ZONE_INFO + 'zone.tab';
const ZONE_LINKS = process.env.VDOME_ZONE_LINKS || ZONE_INFO + 'tzdata.zi';

// A table's rows as {zone: latitude as written}.
function tableLatitudes(table = ZONE_TABLE) {
  const latitudes = {};
  for (const line of fs.readFileSync(table, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const [, coordinates, zone] = line.split('\t');
    latitudes[zone] = /^[+-]\d+/.exec(coordinates)[0];
  }
  return latitudes;
}

test('the page\'s zone cities: every zone of the database\'s tables, and the other names that link to one', () => {
  const table = tableLatitudes();
  const ownCities = tableLatitudes(ZONE_COUNTRIES);
  const links = {};
  for (const line of fs.readFileSync(ZONE_LINKS, 'utf8').split('\n')) {
    const link = /^L (\S+) (\S+)$/.exec(line);
    if (link) links[link[2]] = link[1];
  }
  for (const [zone, latitude] of Object.entries(table)) assert.strictEqual(ZONE_CITY_LATITUDES[zone], latitude, zone);
  // A city of its own that the first table leaves out has its own latitude.
  for (const [zone, latitude] of Object.entries(ownCities)) {
    if (!(zone in table)) assert.strictEqual(ZONE_CITY_LATITUDES[zone], latitude, zone);
  }
  for (const [name, latitude] of Object.entries(ZONE_CITY_LATITUDES)) {
    if (name in table || name in ownCities) continue;
    assert.ok(links[name] in table, name + ' is neither a zone of ' + ZONE_TABLE + ' nor a link to one');
    assert.strictEqual(latitude, table[links[name]], name);
  }
  // Every link to a zone of the table is there, but those to another city.
  for (const [name, zone] of Object.entries(links)) {
    if (zone in table && !(name in ownCities)) assert.ok(name in ZONE_CITY_LATITUDES, name);
  }
});

test('a zone\'s line names its city\'s latitude to two decimals; a zone not in the table is not known', () => {
  const unknown = 'this computer\'s zone is not known; type the latitude, north positive';
  // [zone, the table's latitude, the line's latitude]
  const cities = [
    ['Europe/Berlin', '+5230', '52.5'],
    ['America/New_York', '+404251', '40.71'],
    ['Australia/Sydney', '-3352', '-33.87'],
    ['Europe/London', '+513030', '51.51'],
    ['Asia/Kolkata', '+2232', '22.53'],
    ['Africa/Abidjan', '+0519', '5.32'],
    // 46° 50′ 42″ is 46.845° exactly: the half goes away from zero.
    ['America/North_Dakota/New_Salem', '+465042', '46.85'],
  ];
  // Older names, as Chromium gives them, and another name of a zone.
  // Oslo, whose clocks are Berlin's, with its own city's latitude.
  const otherNames = [
    ['Asia/Calcutta', '22.53'],
    ['Europe/Kiev', '50.43'],
    ['US/Eastern', '40.71'],
    ['Europe/Oslo', '59.92'],
  ];
  const table = tableLatitudes();
  for (const [zone, written, degrees] of cities) {
    assert.strictEqual(table[zone], written, zone + ' in ' + ZONE_TABLE);
    assert.strictEqual(zoneCityLine(zone), 'this computer\'s zone is ' + zone + ', whose city lies at ' + degrees);
  }
  for (const [zone, degrees] of otherNames) {
    assert.strictEqual(zoneCityLine(zone), 'this computer\'s zone is ' + zone + ', whose city lies at ' + degrees);
  }
  // Zones that are an offset alone are named, without a city.
  for (const zone of ['UTC', 'Etc/UTC', 'Etc/GMT+5']) {
    assert.strictEqual(zoneCityLine(zone), 'this computer\'s zone is ' + zone + ', which has no city; type the latitude, north positive');
  }
  // Names that are not zones at all.
  for (const zone of ['', 'constructor', 'Mars/Olympus', 'Etc/\u001b[2J', 'Etc/']) {
    assert.strictEqual(zoneCityLine(zone), unknown, JSON.stringify(zone));
  }
});

// The table the setup's hint is tested with (tests/setup/zone_hint_cases.txt):
// word for word the same, so the page suggests no answer the setup refuses.
test('each standard offset gives the setup\'s hint, word for word', () => {
  const cases = [];
  for (const line of fs.readFileSync(HINT_CASES, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const match = /^(-?\d+)\s+(\S.*?)\s*$/.exec(line);
    assert.ok(match, 'unreadable case: ' + line);
    cases.push({ minutesWest: Number(match[1]), hint: match[2] });
  }
  assert.ok(cases.length > 0, HINT_CASES);
  for (const { minutesWest, hint } of cases) {
    assert.strictEqual(zoneHintText(minutesWest), hint, String(minutesWest));
  }
});
