// A small HTTP server on 127.0.0.1 that puts a WebUI page's files in front of a real headless
// browser exactly as the product's browser serves them: every request of /<case>/PATH is answered
// with what that case's source gives for PATH (the path relative to the page, query included:
// "" or "?blockedUrl=..." is the page's own document), with the MIME type the source names. The
// server adds only the platform's WebUI policy header to the document. Every request is recorded,
// so a test can prove the page asked for nothing else (an injected <img src=x> would show up).
import {createServer} from 'node:http';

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

// `sources` maps a case name to an async function (relative path) -> {mimeType, body} or null
// when nothing is served there.
export async function startPageServer(sources) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const send = (status, type, body, headers = {}) => {
      response.writeHead(status, {'Content-Type': type, 'Cache-Control': 'no-store', ...headers});
      response.end(body);
    };
    const [, name, file] = url.pathname.match(/^\/([^/]+)\/(.*)$/) || [];
    if (url.pathname === '/favicon.ico') {
      // The headless browser asks for the origin's icon on its own; not the page's request.
      send(204, 'image/x-icon', '');
      return;
    }
    if (!name || !Object.hasOwn(sources, name)) {
      send(404, 'text/plain', 'not found');
      return;
    }
    try {
      const served = await sources[name](file + url.search);
      if (!served) {
        send(404, 'text/plain', 'not served');
      } else {
        send(200, served.mimeType, served.body,
             file === '' ? {'Content-Security-Policy': contentSecurityPolicy} : {});
      }
    } catch (error) {
      send(500, 'text/plain', String(error));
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
