// Node takes a .js file for CommonJS unless a package.json says otherwise;
// the page's scripts are ES modules, as the browser loads them. Given to
// node first (--import), this has Node load the site's .js files so:
//   node --import ./tests/web/es_modules.mjs --test tests/web/
// The site is build-web/site/, or the folder QRB_WEB_SITE names.
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { register } from 'node:module';
import { isMainThread } from 'node:worker_threads';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = path.resolve(process.env.QRB_WEB_SITE || path.join(root, 'build-web', 'site'));

let siteUrl = null;

export function initialize(data) {
  siteUrl = data.siteUrl;
}

export async function load(url, context, nextLoad) {
  if (siteUrl && url.startsWith(siteUrl) && url.endsWith('.js')) {
    return nextLoad(url, { ...context, format: 'module' });
  }
  return nextLoad(url, context);
}

if (isMainThread) register(import.meta.url, { data: { siteUrl: pathToFileURL(site + path.sep).href } });

// A module of the site, for a test to import.
export const siteModule = (name) => import(pathToFileURL(path.join(site, name)).href);
