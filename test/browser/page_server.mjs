// A small HTTP server on 127.0.0.1 that serves a WebUI page the way the browser's data source
// does: the page's files by path, the markup for the page's own address whatever its query, and
// "strings.js" made from a load-time-data object. Every request is recorded, so a test can prove
// that the page asked for nothing else (an injected <img src=x> would show up as a request).
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceRoot = join(here, '..', '..');
export const pageDir = join(sourceRoot, 'zelk', 'resources', 'internet_blocked', 'page');
const loadTimeDataScript =
    join(sourceRoot, 'platform', 'ui', 'webui', 'resources', 'js', 'load_time_data.js');

// What the data source answers for "strings.js": the platform's loadTimeData script, then one
// line that sets the page's values.
export function stringsJs(loadTimeData) {
  return readFileSync(loadTimeDataScript, 'utf8') +
      `loadTimeData.data = ${JSON.stringify(loadTimeData)};\n`;
}

// The platform's WebUI pages run under a strict policy: scripts and styles of the page's own
// origin only, images from there or data URLs, and Trusted Types for every markup sink, with the
// one policy the page uses for its icon.
export const contentSecurityPolicy = [
  "default-src 'none'",
  "script-src 'self'",
  "style-src 'self'",
  "img-src 'self' data:",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
  "require-trusted-types-for 'script'",
  'trusted-types zelk-internet-blocked-icon',
].join('; ');

const pageFiles = {
  'internet_blocked.js': 'text/javascript; charset=utf-8',
  'internet_blocked.css': 'text/css; charset=utf-8',
};

// Serves each case under its own folder: /<case>/ is the page, /<case>/strings.js its values.
// `cases` maps a case name to its load-time-data object.
export async function startPageServer(cases) {
  const requests = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const [, name, file = ''] = url.pathname.match(/^\/([^/]+)\/(.*)$/) || [];
    const send = (status, type, body, headers = {}) => {
      response.writeHead(status, {'Content-Type': type, 'Cache-Control': 'no-store', ...headers});
      response.end(body);
    };
    if (url.pathname === '/favicon.ico') {
      send(204, 'image/x-icon', '');
    } else if (!name || !Object.hasOwn(cases, name)) {
      send(404, 'text/plain', 'not found');
    } else if (file === '') {
      send(200, 'text/html; charset=utf-8',
           readFileSync(join(pageDir, 'internet_blocked.html')),
           {'Content-Security-Policy': contentSecurityPolicy});
    } else if (file === 'strings.js') {
      send(200, 'text/javascript; charset=utf-8', stringsJs(cases[name]));
    } else if (Object.hasOwn(pageFiles, file)) {
      send(200, pageFiles[file], readFileSync(join(pageDir, file)));
    } else {
      send(404, 'text/plain', 'not found');
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}
