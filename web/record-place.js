// The default place of a configuration record (vdome86.clr, laid out in
// src/common/config_record.h): its latitude, a six-byte real, its name and
// its zone, read from a record and put into a copy of one. The Share
// address carries them as text, and the page that opens it gives the
// planetarium the record with that place. No DOM here, so that node's
// tests import it as the page does.
//
// A latitude's text becomes the six-byte real the programs' own reading
// gives (ParseReal48, src/common/real48_text.cpp): the double nearest to
// the text, rounded to 40 significant bits, halves away from zero; where
// that double lies exactly half-way between two six-byte reals, the text's
// exact value decides.

// The record's fields of the default place (byte offsets).
const LATITUDE_AT = 6;
const REAL_BYTES = 6;
const NAME_LENGTH_AT = 12;
const NAME_AT = 13;
export const NAME_MAX = 30;
const ZONE_AT = 43;
// The range the planetarium accepts for a default place (degrees; hours
// west of Greenwich), as its stop for a place out of range says.
const LATITUDE_LIMIT = 90;
const ZONE_LIMIT = 12;

// A double's bits: 52 of fraction below 11 of exponent. A six-byte real
// keeps 39 of the fraction: the 13 below them are dropped.
const FRACTION_BITS = 52n;
const DROPPED_BITS = 13n;
const DROPPED_MASK = (1n << DROPPED_BITS) - 1n;
const HALF_UNIT = 1n << (DROPPED_BITS - 1n);
const EXPONENT_MASK = 0x7ffn;
const SIGN_BIT = 1n << 63n;
const DOUBLE_BIAS = 1023;
// The six-byte real's exponent byte is the double's biased exponent less
// this (value = 1.fraction × 2^(byte − 129)).
const REAL_FROM_DOUBLE_EXPONENT = 894;
const REAL_BIAS = 129;
const REAL_FRACTION_BITS = 39;

const LATITUDE_TEXT = /^([+-]?)(\d+)(?:\.(\d+))?$/;
const ZONE_TEXT = /^[+-]?\d{1,2}$/;
// A latitude is written with at most this many decimals before the
// shortest exact text is given up for the double's own.
const MOST_DECIMALS = 12;

function bitsOf(value) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, value);
  return view.getBigUint64(0);
}

function doubleOf(bits) {
  const view = new DataView(new ArrayBuffer(8));
  view.setBigUint64(0, bits);
  return view.getFloat64(0);
}

// The sign of |value of the decimal text| − |d|, exactly (d a normal
// double): both as integers scaled to a common unit.
function compareWithDouble(match, d) {
  const [, , whole, fraction = ''] = match;
  let left = BigInt(whole + fraction);
  const decimals = fraction.length;
  const bits = bitsOf(Math.abs(d));
  const biased = Number((bits >> FRACTION_BITS) & EXPONENT_MASK);
  let right = (bits & ((1n << FRACTION_BITS) - 1n)) | (1n << FRACTION_BITS);
  // |d| = right × 2^power
  const power = biased - DOUBLE_BIAS - Number(FRACTION_BITS);
  right *= 10n ** BigInt(decimals);
  if (power >= 0) right <<= BigInt(power);
  else left <<= BigInt(-power);
  return left > right ? 1 : left < right ? -1 : 0;
}

// The six bytes of the real that the programs read from `text`, a
// latitude such as "52.5" or "-33.87"; null for a text that is not one
// (another syntax, or beyond ±90°).
export function latitudeBytes(text) {
  const match = LATITUDE_TEXT.exec(text);
  if (!match) return null;
  let nearest = Number(text);
  if (!Number.isFinite(nearest) || Math.abs(nearest) > LATITUDE_LIMIT) return null;
  const bytes = new Uint8Array(REAL_BYTES);
  if (nearest === 0) return bytes;
  let bits = bitsOf(nearest);
  let rounded;
  if (((bits + HALF_UNIT) & DROPPED_MASK) === 0n) {
    // Half-way: beyond it away from zero, short of it toward zero, on it
    // to the even neighbour.
    const side = compareWithDouble(match, nearest);
    if (side === 0) {
      const lastKept = (bits >> DROPPED_BITS) & 1n;
      rounded = (bits & ~DROPPED_MASK) + (lastKept << DROPPED_BITS);
    } else {
      // One unit of the double's last bit up or down in magnitude.
      bits += side > 0 ? 1n : -1n;
      rounded = (bits + HALF_UNIT) & ~DROPPED_MASK;
    }
  } else {
    rounded = (bits + HALF_UNIT) & ~DROPPED_MASK;
  }
  const biased = Number((rounded >> FRACTION_BITS) & EXPONENT_MASK);
  const fraction = (rounded >> DROPPED_BITS) & ((1n << BigInt(REAL_FRACTION_BITS)) - 1n);
  bytes[0] = biased - REAL_FROM_DOUBLE_EXPONENT;
  for (let i = 0; i < 5; ++i) bytes[1 + i] = Number((fraction >> BigInt(8 * i)) & 0xffn);
  if (rounded & SIGN_BIT) bytes[5] |= 0x80;
  return bytes;
}

// The value of the six-byte real at `at` of `bytes` (exact: every such
// real is a double).
function realAt(bytes, at) {
  if (bytes[at] === 0) return 0;
  // The fraction's 39 bits, lowest byte first, the sign above them.
  let fraction = bytes[at + 5] & 0x7f;
  for (let i = 4; i >= 1; --i) fraction = fraction * 256 + bytes[at + i];
  const value = (1 + fraction / 2 ** REAL_FRACTION_BITS) * 2 ** (bytes[at] - REAL_BIAS);
  return bytes[at + 5] & 0x80 ? -value : value;
}

function sameBytes(a, b, at) {
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[at + i]) return false;
  return true;
}

// The default place of `record` (its bytes): {latitude, zone, name}, the
// latitude as the shortest decimal text that the programs read as the
// record's very real ("52.5", "51.48"), the zone in hours west of
// Greenwich, the name as its characters (one a byte).
export function placeOfRecord(record) {
  const value = realAt(record, LATITUDE_AT);
  let latitude = String(value);
  for (let decimals = 0; decimals <= MOST_DECIMALS; ++decimals) {
    const text = value.toFixed(decimals).replace(/(\.\d*?)0+$/, '$1').replace(/\.$/, '');
    const bytes = latitudeBytes(text);
    if (bytes && sameBytes(bytes, record, LATITUDE_AT)) {
      latitude = text;
      break;
    }
  }
  const length = Math.min(record[NAME_LENGTH_AT], NAME_MAX);
  const name = String.fromCharCode(...record.slice(NAME_AT, NAME_AT + length));
  const zone = (record[ZONE_AT] | (record[ZONE_AT + 1] << 8)) << 16 >> 16;
  return { latitude, zone, name };
}

// The place of texts {latitude, zone, name} (as an address gives them),
// checked: {latitude, zone, name} with the latitude's bytes, or null when
// one is not a place the planetarium takes (a latitude beyond ±90°, a zone
// beyond ±12 hours, a name longer than 30 characters or with one beyond a
// byte).
export function checkedPlace({ latitude, zone, name }) {
  const latitudeReal = latitudeBytes(latitude);
  if (latitudeReal === null || !ZONE_TEXT.test(zone)) return null;
  const hours = Number(zone);
  if (Math.abs(hours) > ZONE_LIMIT) return null;
  if (name.length > NAME_MAX || /[^\x00-\xff]/.test(name)) return null;
  return { latitude, zone: hours, name, latitudeReal };
}

// A copy of `record` whose default place is `place` (of checkedPlace);
// the name's unused bytes are 0, as the setup program leaves them.
export function recordWithPlace(record, place) {
  const copy = Uint8Array.from(record);
  copy.set(place.latitudeReal, LATITUDE_AT);
  copy[NAME_LENGTH_AT] = place.name.length;
  copy.fill(0, NAME_AT, NAME_AT + NAME_MAX);
  for (let i = 0; i < place.name.length; ++i) copy[NAME_AT + i] = place.name.charCodeAt(i);
  copy[ZONE_AT] = place.zone & 0xff;
  copy[ZONE_AT + 1] = (place.zone >> 8) & 0xff;
  return copy;
}
