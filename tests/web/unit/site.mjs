// Where the unit tests find the page's modules: the built site
// (build-web/site, or VDOME_WEB_SITE), which holds the build's generated
// modules beside the page's own, as the browser loads them.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const SITE = process.env.VDOME_WEB_SITE || path.join(ROOT, 'build-web/site');

// The site's module `name`, imported.
export function siteModule(name) {
  return import(pathToFileURL(path.join(SITE, name)).href);
}
