// This computer's standard zone on the page (web/standard-zone.js): the
// same table of zones as the setup's hint (tests/setup/standard_zone_cases.txt,
// tests/setup/zone_hint_test.cpp), each zone's offsets given by the
// time-zone data of node's Intl, as a browser's Date has them for its own zone.
import { test } from 'node:test';
import assert from 'node:assert';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteModule } from './site.mjs';

const { standardMinutesWest, zoneHintText } = await siteModule('standard-zone.js');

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
