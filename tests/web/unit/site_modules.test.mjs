// The page's modules as the site holds them: every module the page's
// entry imports, directly or through another, is preloaded by index.html
// (else the browser fetches the imports one after the other), is a file of
// the site and is listed for the service worker's copy (else the page does
// not open offline); and nothing is preloaded that the page does not import.
import { test } from 'node:test';
import assert from 'node:assert';
import fs from 'node:fs';
import path from 'node:path';
import { SITE } from './site.mjs';

const ENTRY = 'vdome-page.js';

// The modules `name` imports (relative imports of the site's folder).
function importsOf(name) {
  const text = fs.readFileSync(path.join(SITE, name), 'utf8');
  const found = [];
  for (const match of text.matchAll(/^\s*(?:import|export)\b[^'"]*?(?:from\s*)?['"]\.\/([^'"]+)['"]/gm)) {
    found.push(match[1]);
  }
  return found;
}

test('the page imports exactly the modules index.html preloads, each a file the service worker keeps', () => {
  const html = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
  assert.match(html, new RegExp('<script type="module" src="' + ENTRY + '">'), 'the entry is a module script');
  const preloaded = [...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map((m) => m[1]);

  const graph = new Set([ENTRY]);
  const pending = [ENTRY];
  while (pending.length > 0) {
    for (const name of importsOf(pending.pop())) {
      assert.ok(fs.existsSync(path.join(SITE, name)), name + ' is imported but not in the site');
      if (!graph.has(name)) {
        graph.add(name);
        pending.push(name);
      }
    }
  }
  assert.deepStrictEqual([...preloaded].sort(), [...graph].sort());

  const worker = fs.readFileSync(path.join(SITE, 'vdome-sw.js'), 'utf8').split('\n')[0];
  const kept = Object.keys(JSON.parse(worker.replace(/^self\.VDOME_SITE = /, '').replace(/;$/, '')).files);
  for (const name of graph) assert.ok(kept.includes(name), name + ' is not in the service worker\'s list');
});
