#!/usr/bin/env node
// Writes the blocked page's load-time-data fixtures (fixtures/*.json) the way the browser's data
// source builds them: the English messages, the Base64 of the page's images and the page icon's
// markup, for a few situations of user, address and connection state. The browser test loads the
// page with each of them.
//
//   node make_fixtures.mjs          rewrites the fixtures
//   node make_fixtures.mjs --check  fails when a committed fixture differs from what it would write
import {readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {pageDir, sourceRoot} from './page_server.mjs';

const fixturesDir = join(dirname(fileURLToPath(import.meta.url)), 'fixtures');
const messages = JSON.parse(
    readFileSync(join(sourceRoot, 'zelk', 'resources', 'locales', 'en.json'), 'utf8'));
const message = (id) => {
  const entry = Object.values(messages).find((m) => m.id === id);
  if (!entry) throw new Error(`no message ${id}`);
  return entry.message;
};
const base64 = (file) => readFileSync(join(pageDir, file)).toString('base64');

// `user` is the identifier or null; `images` false stands for empty image resources, where the
// browser leaves the background out and uses the fallback icon.
function loadTimeData({blockedUrl, user, state, images = true}) {
  const data = {
    pageTitle: message(user ? 10145 : 10147),
    pageMessage: user ? message(10146).replaceAll('$1', () => user) : message(10148),
    blockedUrl,
    connectButtonText: message(10149),
    hasUser: Boolean(user),
  };
  if (user) data.userIdentifier = user;
  data.connectButtonConnectingText = message(10150);
  data.connectButtonRedirectingText = message(10151);
  data.connectButtonInitialState = state;
  if (images) {
    data.welcomeBackgroundImage = `data:image/png;base64,${base64('welcome_background.png')}`;
    data.pageIcon = `<img src="data:image/png;base64,${base64('page_icon.png')}" alt="${
        message(10152)}" />`;
  } else {
    data.pageIcon = readFileSync(join(pageDir, 'page_icon_fallback.svg'), 'utf8');
  }
  return data;
}

const fixtures = {
  // Markup and quotes in both outside values: they must reach the screen as text.
  'hostile_user_idle.json': loadTimeData({
    blockedUrl: 'https://shop.example.com/search?q="><img src=x onerror="window.__injected=1">' +
        '&sort=\'price\'#<script>window.__injected=2</script>',
    user: 'ann"o\'neil<img src=x onerror=window.__injected=3>@example.com',
    state: 'idle',
  }),
  'no_user_fallback_icon_idle.json': loadTimeData({
    blockedUrl: 'https://intranet.example.org/reports?id=42&view=full',
    user: null,
    state: 'idle',
    images: false,
  }),
  'no_address_connecting.json': loadTimeData({blockedUrl: '', user: null, state: 'connecting'}),
  'connected_redirecting.json': loadTimeData({
    blockedUrl: 'https://news.example.net/world/today?edition=en',
    user: 'ann.smith@example.com',
    state: 'redirecting',
  }),
};

const check = process.argv.includes('--check');
let stale = 0;
for (const [name, data] of Object.entries(fixtures)) {
  const text = `${JSON.stringify(data, null, 2)}\n`;
  const path = join(fixturesDir, name);
  if (!check) {
    writeFileSync(path, text);
    continue;
  }
  let old = '';
  try {
    old = readFileSync(path, 'utf8');
  } catch {
    // A missing fixture is stale too.
  }
  if (old !== text) {
    console.error(`${name} is out of date: run node test/browser/make_fixtures.mjs`);
    stale++;
  }
}
process.exit(stale ? 1 : 0);
