// A configuration record's default place on the page (web/record-place.js),
// which the Share address carries as text and the page that opens it puts
// into the planetarium's record: each latitude's six-byte real, and the
// whole record, against what the desktop's setup program (build/bin/vdomecfg)
// writes for the same answers.
import { test, after } from 'node:test';
import assert from 'node:assert';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteModule } from './site.mjs';

const { checkedPlace, latitudeBytes, placeOfRecord, recordWithPlace } = await siteModule('record-place.js');

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const NATIVE_BIN = process.env.VDOME_NATIVE_BIN || path.join(ROOT, 'build/bin');
const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-record-place-'));
after(() => fs.rmSync(workDir, { recursive: true, force: true }));

// The record the native setup program writes for EGA, `name`, `latitude`
// and `zone`, crickets on.
let runs = 0;
function nativeRecord(name, latitude, zone) {
  const folder = path.join(workDir, 'run-' + ++runs);
  fs.mkdirSync(folder);
  const run = spawnSync(path.join(NATIVE_BIN, 'vdomecfg'), [], {
    cwd: folder, input: ['1', name, latitude, zone, 'y', ''].join('\n'), stdio: ['pipe', 'ignore', 'pipe'],
  });
  assert.strictEqual(run.status, 0, 'vdomecfg for ' + latitude + ': ' + run.stderr);
  return fs.readFileSync(path.join(folder, 'vdome86.clr'));
}

const LATITUDE_AT = 6;
const REAL_BYTES = 6;

test('a latitude\'s text gives the six-byte real the setup program reads from it, and its record gives the text back', () => {
  // [text typed, the shortest text of the record's real]
  const cases = [
    ['52.5', '52.5'], ['51.48', '51.48'], ['-33.87', '-33.87'], ['40.7142', '40.7142'],
    ['0', '0'], ['90', '90'], ['-90', '-90'], ['0.005', '0.005'], ['+12.3456789', '12.3456789'],
    ['52.50', '52.5'],
    // Texts whose nearest double lies half-way between two six-byte reals
    // (1 + 2^-40, and 1 + 3 × 2^-40): on it the even one, beyond it the one
    // away from zero, short of it the one toward zero.
    ['1.0000000000009094947017729282379150390625', '1'],
    ['1.00000000000090949470177292823791503906251', '1.000000000002'],
    ['1.0000000000009094947017729282379150390624', '1'],
    ['1.0000000000027284841053187847137451171875', '1.000000000004'],
    ['-1.00000000000272848410531878471374511718749', '-1.000000000002'],
  ];
  for (const [typed, shortest] of cases) {
    const record = nativeRecord('Berlin', typed, '-1');
    assert.deepStrictEqual(Buffer.from(latitudeBytes(typed)), record.subarray(LATITUDE_AT, LATITUDE_AT + REAL_BYTES), typed);
    assert.deepStrictEqual(placeOfRecord(record), { latitude: shortest, zone: -1, name: 'Berlin' }, typed);
  }
});

test('a record given another place is the record the setup program writes for that place', () => {
  const greenwich = nativeRecord('Greenwich', '51.48', '0');
  // [name, latitude, zone] as an address gives them
  const places = [['Berlin', '52.5', '-1'], ['Sydney', '-33.87', '-10'], ['Honolulu', '21.3', '10'], ['', '0', '0'],
    ['A name of thirty characters ok', '-0.1', '12']];
  for (const [name, latitude, zone] of places) {
    const place = checkedPlace({ latitude, zone, name });
    assert.ok(place, name);
    assert.deepStrictEqual(Buffer.from(recordWithPlace(greenwich, place)), nativeRecord(name, latitude, zone), name);
  }
  // The name's bytes as they are stored (here UTF-8), one character each, back and forth.
  const munich = nativeRecord('München', '48.14', '-1');
  const read = placeOfRecord(munich);
  assert.deepStrictEqual(Buffer.from(recordWithPlace(greenwich, checkedPlace({ ...read, zone: String(read.zone) }))), munich);
});

test('a place the planetarium does not take is refused', () => {
  const good = { latitude: '52.5', zone: '-1', name: 'Berlin' };
  const wrong = [
    { latitude: '90.01' }, { latitude: '-91' }, { latitude: '' }, { latitude: '52,5' }, { latitude: '5e1' },
    { latitude: '.5' }, { latitude: '52.' }, { latitude: 'north' },
    { zone: '13' }, { zone: '-13' }, { zone: '1.5' }, { zone: '' }, { zone: 'CET' },
    { name: 'A name of thirty-one characters' }, { name: '東京' },
  ];
  assert.ok(checkedPlace(good));
  for (const change of wrong) assert.strictEqual(checkedPlace({ ...good, ...change }), null, JSON.stringify(change));
});
