// The web build's size and speed, in Debian's Chromium (headless):
//   node bench/web_bench.js SITE BENCH_FOLDER
// prints the site's size (as stored and compressed with gzip -9), the bytes
// the server sends on a first visit and on a repeat visit (the service
// worker's cache and the compressed copies), the time from the page's start
// to the title's key wait (a first visit, which also writes the default
// configuration, and later visits), and one sky picture's cost in the
// browser (bench/web_sky_bench.cpp).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const puppeteer = require('../tests/web/node_modules/puppeteer-core');
const { serve } = require('../tests/web/serve.js');

const LATER_VISITS = 5;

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

async function main() {
  const [site, benchFolder] = process.argv.slice(2);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-web-bench-'));
  const siteServer = await serve(site, 0);
  const benchServer = await serve(benchFolder, 0);
  const args = ['--headless', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, userDataDir: path.join(work, 'profile') });
  try {
    const size = siteSize(site);
    console.log('site size: ' + size.stored + ' bytes, ' + size.compressed + ' bytes with gzip -9, ' +
      size.served + ' bytes as served with brotli');

    const page = await browser.newPage();
    const titleWait = async (load) => {
      await load();
      await page.waitForFunction(() => window.vdomePage && window.vdomePage.keyStats.firstWaitMs !== null, { timeout: 60000 });
      return page.evaluate(() => window.vdomePage.keyStats.firstWaitMs);
    };
    const url = 'http://127.0.0.1:' + siteServer.address().port + '/';
    const first = await titleWait(() => page.goto(url));
    // The first visit ends when the service worker has its copy of the site.
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!registration && !!registration.active && registration.active.state === 'activated';
    }, { timeout: 60000 });
    const firstSent = siteServer.bytesSent();
    const later = [];
    for (let i = 0; i < LATER_VISITS; ++i) later.push(await titleWait(() => page.reload()));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    const laterSent = (siteServer.bytesSent() - firstSent) / LATER_VISITS;
    console.log('sent by the server: first visit ' + firstSent + ' bytes, repeat visit ' +
      laterSent.toFixed(0) + ' bytes (mean of ' + LATER_VISITS + ')');
    console.log('page start to the title\'s key wait: first visit ' + first.toFixed(0) +
      ' ms, later visits ' + median(later).toFixed(0) + ' ms (median of ' + LATER_VISITS + ')');

    await page.goto('http://127.0.0.1:' + benchServer.address().port + '/web_bench.html');
    await page.waitForFunction(() => window.benchDone, { timeout: 120000 });
    const lines = await page.evaluate(() => window.benchLines);
    const line = lines.find((l) => l.startsWith('sky-picture-us '));
    if (!line) throw new Error('the benchmark printed no result: ' + lines.join(' | '));
    const [, med, min, max, rounds] = line.split(' ');
    console.log('one sky picture in the browser: ' + med + ' us (median of ' + rounds + ' rounds; ' + min + '-' + max + ')');
  } finally {
    await browser.close();
    siteServer.close();
    benchServer.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
