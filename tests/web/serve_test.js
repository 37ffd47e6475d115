// The development server (serve.js) given requests no browser of the page
// sends: paths that cannot be decoded, a NUL, steps out of the site's
// folder, an overlong path, a broken request line. Each is answered (400
// where the path names no file of the site), and afterwards the page still
// loads from the same server and shows the headless runner's title.
//
//   node --test tests/web/serve_test.js   (after ./web.sh has built the site)
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { serve } = require('./serve.js');
const {
  SITE, WAIT_MS, launchBrowser, newPage, onlySite, headlessPicture, waitForTitle, canvasPicture, assertSamePicture,
} = require('./support.js');

let server;
let workDir;

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-serve-'));
  server = await serve(SITE, 0);
});

after(async () => {
  if (server) await server.shutDown();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// Sends `request` as it is, byte for byte (and, when `cutOff`, ends the
// connection's sending side after it), and gives the status of the answer
// (0 when the server closed the connection without one).
function sendRaw(request, cutOff = false) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.address().port, '127.0.0.1', () => {
      if (cutOff) socket.end(request, 'latin1');
      else socket.write(request, 'latin1');
    });
    // A server that has stopped answering fails the request, not the run.
    socket.setTimeout(WAIT_MS, () => {
      socket.destroy();
      reject(new Error('no answer within ' + WAIT_MS + ' ms'));
    });
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', reject);
    socket.on('close', () => {
      const statusLine = Buffer.concat(chunks).toString('latin1').split('\r\n')[0];
      const match = /^HTTP\/1\.1 (\d{3}) /.exec(statusLine);
      resolve(match ? Number(match[1]) : 0);
    });
  });
}

function get(target) {
  return sendRaw('GET ' + target + ' HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n');
}

const ODD_PATHS = [
  { target: '/%', status: 400, what: 'a "%" without its digits' },
  { target: '/vdome%2', status: 400, what: 'a "%" with one digit' },
  { target: '/%ff%fe', status: 400, what: 'bytes that are no UTF-8' },
  { target: '/%00', status: 400, what: 'a NUL' },
  { target: '/index.html%00.png', status: 400, what: 'a NUL inside a file name' },
  { target: '/..%2f..%2fetc%2fpasswd', status: 400, what: 'encoded slashes out of the folder' },
  { target: '/%2e%2e/%2e%2e/etc/passwd', status: 400, what: 'encoded dots out of the folder' },
  { target: '/icons/../../index.html', status: 400, what: 'more steps up than down' },
  { target: '/' + 'a'.repeat(10 * 1024), status: 400, what: 'a 10 kB path' },
  { target: '*', status: 400, what: 'no path at all' },
  // What stays inside the folder is served as before.
  { target: '/icons/../index.html', status: 200, what: 'a step up that stays inside' },
  { target: '//index.html', status: 200, what: 'a doubled slash' },
  { target: '/?keys=' + 'x'.repeat(10 * 1024), status: 200, what: 'a 10 kB key script in the query' },
  { target: '/no-such-file.js', status: 404, what: 'a missing file' },
];

test('odd requests are answered, and the page loads afterwards from the same server', async () => {
  for (const { target, status, what } of ODD_PATHS) {
    assert.strictEqual(await get(target), status, what + ' (' + target.slice(0, 40) + ')');
  }
  // A request line the HTTP parser itself refuses, and a connection that
  // ends in the middle of a request.
  assert.strictEqual(await sendRaw('GET /\x01 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'), 400, 'a control character');
  assert.strictEqual(await sendRaw('GET /%', true), 400, 'a request cut off');
  assert.ok(server.listening, 'the server stopped listening');

  const browser = await launchBrowser(path.join(workDir, 'profile'));
  try {
    const page = await newPage(browser);
    const origin = 'http://127.0.0.1:' + server.address().port + '/';
    // Only the site itself may be fetched.
    await onlySite(page, origin);
    await page.goto(origin);
    await waitForTitle(page);
    assertSamePicture(await canvasPicture(page), headlessPicture(workDir, []), 'the title after the odd requests');
  } finally {
    await browser.close();
  }
});

test('the log of answers is bounded, and a refused path is kept cut short', async () => {
  // As a server kept running for days, sent long bad paths: more answers
  // than the log keeps, each with a path of 15 000 characters.
  const before = server.answerCount();
  const sent = 1500;
  const longPath = '/%' + 'z'.repeat(15000);
  for (let i = 0; i < sent; ++i) assert.strictEqual(await get(longPath), 400, 'request ' + i);
  assert.strictEqual(server.answerCount(), before + sent);
  assert.ok(server.answers.length <= 1000, server.answers.length + ' answers kept');
  const longest = Math.max(...server.answers.map((a) => a.path.length));
  assert.ok(longest <= 201, 'a kept path of ' + longest + ' characters');
  assert.strictEqual(server.answers[server.answers.length - 1].path, longPath.slice(0, 200) + '…');
  assert.strictEqual(server.answers[server.answers.length - 1].status, 400);
  // The latest answers are still there to be looked at; those dropped are
  // said to be gone, not given as none.
  assert.strictEqual(server.answersSince(server.answerCount() - 10).length, 10);
  assert.throws(() => server.answersSince(before), /no longer kept/);
});
