// Animated GIF files read back for the tests: every frame as the whole
// picture a viewer shows after it (RGBA), and its delay in hundredths of
// a second. Only what the page writes is read: no interlacing, no
// transparency.
'use strict';

function readGif(bytes) {
  const word = (at) => bytes[at] | (bytes[at + 1] << 8);
  const signature = String.fromCharCode(...bytes.slice(0, 6));
  if (signature !== 'GIF89a' && signature !== 'GIF87a') throw new Error('not a GIF: ' + signature);
  const width = word(6);
  const height = word(8);
  let at = 13;
  let globalTable = null;
  if (bytes[10] & 0x80) {
    const size = 3 << ((bytes[10] & 7) + 1);
    globalTable = bytes.slice(at, at + size);
    at += size;
  }
  const canvas = new Uint8Array(width * height * 4);
  const frames = [];
  let delayCs = 0;
  let loops = false;
  const subBlocks = () => {
    const out = [];
    for (let n = bytes[at++]; n > 0; n = bytes[at++]) {
      out.push(...bytes.slice(at, at + n));
      at += n;
    }
    return out;
  };
  for (;;) {
    const kind = bytes[at++];
    if (kind === 0x3b) break;
    if (kind === 0x21) {
      const label = bytes[at++];
      const data = subBlocks();
      if (label === 0xf9) delayCs = data[1] | (data[2] << 8);
      if (label === 0xff && String.fromCharCode(...data.slice(0, 11)) === 'NETSCAPE2.0') loops = true;
      continue;
    }
    if (kind !== 0x2c) throw new Error('unknown block ' + kind + ' at ' + (at - 1));
    const [left, top, w, h] = [word(at), word(at + 2), word(at + 4), word(at + 6)];
    const flags = bytes[at + 8];
    at += 9;
    let table = globalTable;
    if (flags & 0x80) {
      const size = 3 << ((flags & 7) + 1);
      table = bytes.slice(at, at + size);
      at += size;
    }
    const minCodeSize = bytes[at++];
    const indices = lzwDecode(subBlocks(), minCodeSize, w * h);
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const i = indices[y * w + x];
        const to = ((top + y) * width + left + x) * 4;
        canvas[to] = table[3 * i];
        canvas[to + 1] = table[3 * i + 1];
        canvas[to + 2] = table[3 * i + 2];
        canvas[to + 3] = 255;
      }
    }
    frames.push({ rgba: canvas.slice(), delayCs });
  }
  return { width, height, frames, loops };
}

function lzwDecode(data, minCodeSize, count) {
  const clear = 1 << minCodeSize;
  const end = clear + 1;
  const out = [];
  let size = minCodeSize + 1;
  let table = [];
  const reset = () => {
    table = [];
    for (let i = 0; i < clear; ++i) table.push([i]);
    table.push(null, null);
    size = minCodeSize + 1;
  };
  reset();
  let previous = null;
  let bits = 0;
  let held = 0;
  for (let i = 0; i < data.length && out.length < count;) {
    while (held < size && i < data.length) {
      bits |= data[i++] << held;
      held += 8;
    }
    if (held < size) break;
    const code = bits & ((1 << size) - 1);
    bits >>>= size;
    held -= size;
    if (code === clear) {
      reset();
      previous = null;
      continue;
    }
    if (code === end) break;
    let entry;
    if (code < table.length && table[code] !== null) {
      entry = table[code];
      if (previous !== null) table.push([...previous, entry[0]]);
    } else {
      entry = [...previous, previous[0]];
      table.push(entry);
    }
    out.push(...entry);
    previous = entry;
    if (table.length === 1 << size && size < 12) ++size;
  }
  return out;
}

module.exports = { readGif };
