#!/usr/bin/env node
// The blocked page in a real headless browser: loads the page's own markup, styles and script with
// each given load-time-data file and a stand-in `chrome.send` that records the page's messages,
// then checks what the page shows, the messages it sends and how it follows the connection state.
// Saves a screenshot of every state it reaches.
//
//   node blocked_page_test.mjs [--screenshots DIR] [LOAD_TIME_DATA.json ...]
//
// Without files it uses the committed fixtures. The browser is $ZELK_CHROMIUM, else `chromium` on
// PATH; playwright-core comes from `npm ci` in this folder (scripts/install-deps runs it).
import assert from 'node:assert/strict';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {basename, delimiter, dirname, join, resolve} from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {startPageServer} from './page_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const STATES = ['idle', 'connecting', 'redirecting'];

function parseArguments(argv) {
  let screenshots = join(tmpdir(), 'zelk-blocked-page-screenshots');
  const files = [];
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--screenshots') {
      screenshots = resolve(argv[++i] ?? '');
    } else {
      files.push(resolve(argv[i]));
    }
  }
  if (files.length === 0) {
    const fixtures = join(here, 'fixtures');
    files.push(...readdirSync(fixtures).filter((f) => f.endsWith('.json')).sort()
        .map((f) => join(fixtures, f)));
  }
  return {screenshots, files};
}

function findChromium() {
  if (process.env.ZELK_CHROMIUM) return process.env.ZELK_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    if (dir && existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH and ZELK_CHROMIUM is not set: run scripts/install-deps');
}

async function loadPlaywright() {
  try {
    return await import('playwright-core');
  } catch (error) {
    throw new Error(`playwright-core is not installed in ${here}: run scripts/install-deps ` +
                    `(${error.message})`);
  }
}

// Every load-time value the page relies on, with its type; a file that lacks one is no input
// for this test, whoever built it.
function readCase(file) {
  const data = JSON.parse(readFileSync(file, 'utf8'));
  for (const key of ['pageTitle', 'pageMessage', 'blockedUrl', 'connectButtonText',
                     'connectButtonConnectingText', 'connectButtonRedirectingText',
                     'connectButtonInitialState', 'pageIcon']) {
    assert.equal(typeof data[key], 'string', `${basename(file)}: ${key} must be text`);
  }
  assert.equal(typeof data.hasUser, 'boolean', `${basename(file)}: hasUser must be a boolean`);
  assert.ok(STATES.includes(data.connectButtonInitialState),
            `${basename(file)}: unknown connectButtonInitialState`);
  return {name: basename(file, '.json').replace(/[^A-Za-z0-9_-]/g, '_'), data};
}

// Runs before any page script: the stand-in of the WebUI's `chrome.send`, and a record of every
// policy violation (an injected element or handler would cause one).
function pageInitScript() {
  window.__zelkTest = {sent: [], violations: []};
  window.chrome = window.chrome || {};
  window.chrome.send = (message, args) => {
    window.__zelkTest.sent.push([message, JSON.parse(JSON.stringify(args ?? null))]);
  };
  document.addEventListener('securitypolicyviolation', (event) => {
    window.__zelkTest.violations.push(`${event.violatedDirective} ${event.blockedURI}`);
  });
}

const {screenshots, files} = parseArguments(process.argv.slice(2));
const cases = files.map(readCase);
let context;
let server;
let profileDir;

before(async () => {
  const {chromium} = await loadPlaywright();
  mkdirSync(screenshots, {recursive: true});
  server = await startPageServer(Object.fromEntries(cases.map((c) => [c.name, c.data])));
  profileDir = mkdtempSync(join(tmpdir(), 'zelk-blocked-page-profile-'));
  context = await chromium.launchPersistentContext(profileDir, {
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: {width: 960, height: 680},
    deviceScaleFactor: 1,
    timeout: 60_000,
  });
  context.setDefaultTimeout(30_000);
  await context.addInitScript(pageInitScript);
});

after(async () => {
  await context?.close();
  await server?.close();
  if (profileDir) rmSync(profileDir, {recursive: true, force: true});
});

// Opens one case's page and collects what the browser reports about it.
async function openPage(testCase) {
  const page = await context.newPage();
  const log = {errors: [], warnings: []};
  page.on('pageerror', (error) => log.errors.push(`uncaught: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') log.errors.push(message.text());
    if (message.type() === 'warning') log.warnings.push(message.text());
  });
  const query = new URLSearchParams({blockedUrl: testCase.data.blockedUrl});
  await page.goto(`${server.origin}/${testCase.name}/?${query}`, {waitUntil: 'load'});
  await page.waitForFunction(() => {
    const image = document.querySelector('#page-icon img');
    return !image || image.complete;
  });
  return {page, log};
}

const sent = (page) => page.evaluate(() => window.__zelkTest.sent);

async function setState(page, state) {
  await page.evaluate((s) => window.zelkInternetBlocked.onConnectionStateChanged(s), state);
}

async function expectState(page, data, state) {
  const labels = {
    idle: data.connectButtonText,
    connecting: data.connectButtonConnectingText,
    redirecting: data.connectButtonRedirectingText,
  };
  const button = await page.evaluate(() => {
    const element = document.getElementById('connect-button');
    return {label: element.textContent.trim(), disabled: element.disabled,
            state: document.body.dataset.state};
  });
  assert.deepEqual(button, {label: labels[state], disabled: state !== 'idle', state});
}

async function screenshot(page, name, state) {
  await page.screenshot({path: join(screenshots, `${name}-${state}.png`), animations: 'disabled'});
}

// What the page shows: every outside value as text, nothing it did not ask for.
async function expectContent(page, data) {
  const shown = await page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    const icon = byId('page-icon').firstElementChild;
    return {
      documentTitle: document.title,
      title: byId('page-title').textContent,
      titleElements: byId('page-title').childElementCount,
      message: byId('page-message').textContent,
      messageElements: [...byId('page-message').children].map((e) => [e.tagName, e.textContent]),
      url: byId('blocked-url').textContent,
      urlElements: byId('blocked-url').childElementCount,
      urlShown: byId('blocked-url').getClientRects().length > 0,
      iconTag: icon?.tagName.toLowerCase(),
      iconWidth: icon?.tagName === 'IMG' ? icon.naturalWidth : icon?.getBoundingClientRect().width,
      iconAlt: icon?.getAttribute('alt') ?? null,
      background: getComputedStyle(document.body).backgroundImage,
      images: document.images.length,
      scripts: document.scripts.length,
      injected: window.__injected ?? null,
    };
  });
  assert.equal(shown.documentTitle, data.pageTitle);
  assert.equal(shown.title, data.pageTitle);
  assert.equal(shown.titleElements, 0);
  assert.equal(shown.message, data.pageMessage);
  const identifier = data.hasUser ? data.userIdentifier : undefined;
  assert.deepEqual(shown.messageElements,
                   identifier && data.pageMessage.includes(identifier) ?
                       [['STRONG', identifier]] : []);
  assert.equal(shown.url, data.blockedUrl);
  assert.equal(shown.urlElements, 0);
  assert.equal(shown.urlShown, data.blockedUrl !== '');
  // The icon is the browser's own markup: an image that decoded, or the inline fallback.
  const iconImage = data.pageIcon.trimStart().startsWith('<img');
  assert.equal(shown.iconTag, iconImage ? 'img' : 'svg');
  assert.ok(shown.iconWidth > 0, 'the page icon has no size');
  if (iconImage) assert.ok(shown.iconAlt, 'the page icon has no alternative text');
  assert.equal(shown.images, iconImage ? 1 : 0);
  assert.equal(shown.scripts, 2);
  assert.equal(shown.injected, null);
  if (data.welcomeBackgroundImage !== undefined) {
    assert.ok(shown.background.includes(data.welcomeBackgroundImage), 'no background image');
    const width = await page.evaluate(async (source) => {
      const image = new Image();
      image.src = source;
      await image.decode();
      return image.naturalWidth;
    }, data.welcomeBackgroundImage);
    assert.ok(width > 0, 'the background image does not decode');
  } else {
    assert.equal(shown.background, 'none');
  }
}

async function expectClean(page, log, testCase) {
  assert.deepEqual(log.errors, []);
  assert.deepEqual(await page.evaluate(() => window.__zelkTest.violations), []);
  const expected = new Set(['', 'internet_blocked.css', 'internet_blocked.js', 'strings.js']
      .map((file) => `/${testCase.name}/${file}`));
  const others = server.requests.filter(
      (path) => path.startsWith(`/${testCase.name}/`) && !expected.has(path));
  assert.deepEqual(others, [], 'the page requested something it does not use');
}

for (const testCase of cases) {
  const {name, data} = testCase;
  const start = ['zelkStartConnect', [data.blockedUrl]];
  const redirect = ['zelkRedirectToOrigin', [data.blockedUrl]];

  test(`${name}: shows its values as text and follows the connection state`, async () => {
    const {page, log} = await openPage(testCase);
    try {
      await expectContent(page, data);
      const initial = data.connectButtonInitialState;
      await expectState(page, data, initial);
      await screenshot(page, name, initial);

      if (initial === 'redirecting') {
        // Connected before the page loaded: it asks to go back at once, and only once.
        assert.deepEqual(await sent(page), [redirect]);
        await setState(page, 'redirecting');
        await setState(page, 'connecting');
        await setState(page, 'redirecting');
        assert.deepEqual(await sent(page), [redirect]);
      } else {
        assert.deepEqual(await sent(page), []);
        if (initial === 'connecting') {
          // The button stays off while a connection is under way, then comes back.
          await page.evaluate(() => document.getElementById('connect-button').click());
          assert.deepEqual(await sent(page), []);
          await setState(page, 'idle');
          await expectState(page, data, 'idle');
        }
        await page.click('#connect-button');
        assert.deepEqual(await sent(page), [start]);

        await setState(page, 'connecting');
        await expectState(page, data, 'connecting');
        if (initial !== 'connecting') await screenshot(page, name, 'connecting');
        await page.evaluate(() => document.getElementById('connect-button').click());

        // Texts the page does not know leave its state alone, with a warning.
        const pageWarnings = () => log.warnings.filter((w) => w.startsWith('internet_blocked:'));
        const warningsBefore = pageWarnings().length;
        for (const unknown of ['connected', '', 'IDLE', null, 42]) await setState(page, unknown);
        await expectState(page, data, 'connecting');
        assert.equal(pageWarnings().length - warningsBefore, 5);

        await setState(page, 'idle');
        await expectState(page, data, 'idle');
        await setState(page, 'redirecting');
        await expectState(page, data, 'redirecting');
        await screenshot(page, name, 'redirecting');
        await setState(page, 'redirecting');
        await setState(page, 'idle');
        await setState(page, 'redirecting');
        assert.deepEqual(await sent(page), [start, redirect]);
      }
      await expectContent(page, data);
      await expectClean(page, log, testCase);
    } finally {
      await page.close();
    }
  });
}
