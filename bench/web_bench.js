// The web build's size and speed, in Debian's Chromium (headless):
//   node bench/web_bench.js SITE BENCH_FOLDER [NATIVE_BENCH]
// prints each figure beside its target:
//  - the site's size (as stored, with gzip -9, as served with brotli) and
//    the bytes the server sends on a first visit (the page and the service
//    worker's copy of the site) and on a repeat visit;
//  - the time from the page's start to the title's key wait: first visits
//    (which also store the default configuration; the median of several
//    browsers), later visits (from the service worker's cache), and a first
//    visit over a slow connection (Chromium's network emulation);
//  - one sky picture's cost in the browser (bench/web_sky_bench.cpp, in the
//    build the page runs there, and in the plain one for browsers without
//    SIMD) beside BM_SkyPicture of the desktop's benchmark program
//    NATIVE_BENCH (./web.sh bench builds both). A shared machine's speed
//    can change by half from one minute to the next and from one process
//    to the next, so the two are measured by turns, SKY_PAIRS times, and
//    the ratio is the median of the pairs' ratios.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const puppeteer = require('../tests/web/node_modules/puppeteer-core');
const { serve } = require('../tests/web/serve.js');

const LATER_VISITS = 5;
// First visits, each in a browser of its own (a fresh profile).
const FIRST_VISITS = 5;
const SKY_PAIRS = 9;
// The slow connection: 1.6 Mbit/s each way, 150 ms round trip.
const SLOW_NETWORK = {
  offline: false,
  latency: 150,
  downloadThroughput: 1.6e6 / 8,
  uploadThroughput: 1.6e6 / 8,
};
const TARGETS = {
  firstVisitMs: 150,
  laterVisitMs: 50,
  slowFirstVisitMs: 3000,
  firstVisitBytes: 450 * 1024,
  skyPictureRatio: 1.2,
};
const WAIT_MS = 60000;

function chromiumPath() {
  if (process.env.VDOME_CHROMIUM) return process.env.VDOME_CHROMIUM;
  return spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
}

// The site's files as stored, compressed with gzip -9, and as a browser
// that takes brotli gets them (the build's .br copy where there is one).
function siteSize(folder) {
  let stored = 0;
  let compressed = 0;
  let served = 0;
  for (const name of fs.readdirSync(folder, { recursive: true })) {
    const file = path.join(folder, name);
    if (!fs.statSync(file).isFile() || /\.(br|gz)$/.test(name)) continue;
    const body = fs.readFileSync(file);
    stored += body.length;
    compressed += zlib.gzipSync(body, { level: 9 }).length;
    served += fs.existsSync(file + '.br') ? fs.statSync(file + '.br').size : body.length;
  }
  return { stored, compressed, served };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// "FIGURE (target TARGET: met)" for a figure that must stay at or below.
function besideTarget(figure, target, unit) {
  return figure + unit + ' (target ' + target + unit + ': ' + (Number(figure) <= target ? 'met' : 'NOT met') + ')';
}

// A browser with a profile of its own: every launch is a first visit.
async function launch(work, name) {
  const args = ['--headless', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), args, userDataDir: path.join(work, name) });
}

async function titleWait(page, load) {
  await load();
  await page.waitForFunction(() => window.vdomePage && window.vdomePage.keyStats.firstWaitMs !== null, { timeout: WAIT_MS });
  return page.evaluate(() => window.vdomePage.keyStats.firstWaitMs);
}

function workerActive(page) {
  return page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!registration && !!registration.active && registration.active.state === 'activated';
  }, { timeout: WAIT_MS });
}

// The first visit and the later ones on a quiet connection, and the bytes
// the server sent for them.
async function visits(work, site) {
  const server = await serve(site, 0);
  const browser = await launch(work, 'profile-visits');
  try {
    const page = await browser.newPage();
    const url = 'http://127.0.0.1:' + server.address().port + '/';
    const first = await titleWait(page, () => page.goto(url));
    // The first visit ends when the service worker has its copy of the site.
    await workerActive(page);
    const firstSent = server.bytesSent();
    const later = [];
    for (let i = 0; i < LATER_VISITS; ++i) later.push(await titleWait(page, () => page.reload()));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    const laterSent = (server.bytesSent() - firstSent) / LATER_VISITS;
    return { first, later: median(later), firstSent, laterSent };
  } finally {
    await browser.close();
    await server.shutDown();
  }
}

// A first visit in a browser of its own (profile `profile`), over the
// emulated `network` when one is given.
async function firstVisit(work, site, profile, network = null) {
  const server = await serve(site, 0);
  const browser = await launch(work, profile);
  try {
    const page = await browser.newPage();
    if (network) {
      const client = await page.createCDPSession();
      await client.send('Network.enable');
      await client.send('Network.emulateNetworkConditions', network);
    }
    return await titleWait(page, () => page.goto('http://127.0.0.1:' + server.address().port + '/'));
  } finally {
    await browser.close();
    await server.shutDown();
  }
}

// One run of the browser's benchmark, in the build the page would run or
// in `build` ('simd' or 'plain').
async function skyPicture(work, benchFolder, build = null) {
  const server = await serve(benchFolder, 0);
  const browser = await launch(work, 'profile-bench');
  try {
    const page = await browser.newPage();
    await page.goto('http://127.0.0.1:' + server.address().port + '/web_bench.html' + (build ? '?build=' + build : ''));
    await page.waitForFunction(() => window.benchDone, { timeout: 120000 });
    const lines = await page.evaluate(() => window.benchLines);
    const line = lines.find((l) => l.startsWith('sky-picture-us '));
    if (!line) throw new Error('the benchmark printed no result: ' + lines.join(' | '));
    const [, med, min, max, rounds] = line.split(' ');
    return { median: Number(med), min, max, rounds, build: await page.evaluate(() => window.benchBuild) };
  } finally {
    await browser.close();
    await server.shutDown();
  }
}

// BM_SkyPicture's time per picture in µs, from a short run of the desktop's
// benchmark program.
function nativeSkyPictureUs(program) {
  const run = spawnSync(program, ['--benchmark_filter=BM_SkyPicture$', '--benchmark_min_time=0.3',
    '--benchmark_format=json'], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(program + ' failed: ' + run.stderr);
  const result = JSON.parse(run.stdout).benchmarks.find((b) => b.name === 'BM_SkyPicture');
  if (!result) throw new Error(program + ': no BM_SkyPicture');
  const perUnit = { ns: 1e-3, us: 1, ms: 1e3 }[result.time_unit];
  return result.real_time * perUnit;
}

// The browser's sky picture (in the build the page runs) and the desktop's,
// by turns; with the plain build's between them, for browsers without SIMD.
async function skyPictureRatio(work, benchFolder, nativeProgram) {
  const pairs = [];
  let build = null;
  for (let i = 0; i < SKY_PAIRS; ++i) {
    const native = nativeSkyPictureUs(nativeProgram);
    const browser = await skyPicture(work, benchFolder);
    const plain = await skyPicture(work, benchFolder, 'plain');
    build = browser.build;
    pairs.push({ native, browser: browser.median, ratio: browser.median / native, plainRatio: plain.median / native });
  }
  return {
    build,
    native: median(pairs.map((p) => p.native)),
    browser: median(pairs.map((p) => p.browser)),
    ratio: median(pairs.map((p) => p.ratio)),
    lowest: Math.min(...pairs.map((p) => p.ratio)),
    highest: Math.max(...pairs.map((p) => p.ratio)),
    plainRatio: median(pairs.map((p) => p.plainRatio)),
  };
}

async function main() {
  const [site, benchFolder, nativeProgram] = process.argv.slice(2);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-web-bench-'));
  try {
    const size = siteSize(site);
    console.log('site size: ' + size.stored + ' bytes, ' + size.compressed + ' bytes with gzip -9, ' +
      size.served + ' bytes as served with brotli');

    const quiet = await visits(work, site);
    console.log('sent by the server: first visit ' +
      besideTarget(quiet.firstSent, TARGETS.firstVisitBytes, ' bytes') + ', repeat visit ' +
      quiet.laterSent.toFixed(0) + ' bytes (mean of ' + LATER_VISITS + ')');
    const firsts = [quiet.first];
    for (let i = 1; i < FIRST_VISITS; ++i) firsts.push(await firstVisit(work, site, 'profile-first-' + i));
    console.log('page start to the title\'s key wait: first visit ' +
      besideTarget(median(firsts).toFixed(0), TARGETS.firstVisitMs, ' ms') + ' (median of ' + FIRST_VISITS +
      ' browsers; ' + Math.min(...firsts).toFixed(0) + '-' + Math.max(...firsts).toFixed(0) + '), later visits ' +
      besideTarget(quiet.later.toFixed(0), TARGETS.laterVisitMs, ' ms') + ' (median of ' + LATER_VISITS + ')');
    const slow = await firstVisit(work, site, 'profile-slow', SLOW_NETWORK);
    console.log('first visit over 1.6 Mbit/s with 150 ms round trip: ' +
      besideTarget(slow.toFixed(0), TARGETS.slowFirstVisitMs, ' ms'));

    if (nativeProgram) {
      const sky = await skyPictureRatio(work, benchFolder, nativeProgram);
      console.log('one sky picture: in the browser (' + sky.build + ' build) ' + sky.browser.toFixed(1) +
        ' us, desktop BM_SkyPicture ' + sky.native.toFixed(1) + ' us (medians of ' + SKY_PAIRS +
        ' runs by turns), ratio ' + besideTarget(sky.ratio.toFixed(2), TARGETS.skyPictureRatio, '×') +
        ' (median of the pairs; ' + sky.lowest.toFixed(2) + '-' + sky.highest.toFixed(2) + '); the plain build ' +
        sky.plainRatio.toFixed(2) + '×');
    } else {
      const sky = await skyPicture(work, benchFolder);
      console.log('one sky picture in the browser: ' + sky.median + ' us (median of ' + sky.rounds +
        ' rounds; ' + sky.min + '-' + sky.max + ')');
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
