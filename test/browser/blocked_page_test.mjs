#!/usr/bin/env node
// The blocked page in a real headless browser, loaded from exactly what the product's browser
// serves: for each situation a real zelk_browser is driven into (a blocked navigation, the user
// connecting, ...), every file the page requests is fetched from that browser's data source with
// its "page source" command and handed to headless chromium unchanged. A recorded page (written
// by blocked_page_empty_images_writer from the browser's own data source) is loaded the same way.
// With a stand-in `chrome.send` that records the page's messages, the test checks what the page
// shows, the messages it sends and how it follows the connection state, and saves a screenshot
// of every state it reaches. It also checks what the running browser served and logged: strings.js
// with the platform's load-time-data script and every text filled, no resource missing.
//
//   node blocked_page_test.mjs --browser ZELK_BROWSER [--screenshots DIR] [RECORDED_PAGE.json ...]
//
// The browser is $ZELK_CHROMIUM, else `chromium` on PATH; playwright-core comes from `npm ci` in
// this folder (scripts/install-deps runs it).
import assert from 'node:assert/strict';
import {existsSync, mkdirSync, readFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {basename, join, resolve} from 'node:path';
import {after, before, test} from 'node:test';
import vm from 'node:vm';
import {launchHeadlessContext} from './headless_chromium.mjs';
import {startPageServer} from './page_server.mjs';
import {startZelkBrowser} from './zelk_browser_session.mjs';

const STATES = ['idle', 'connecting', 'redirecting'];
const PAGE = 'chrome://zelk-internet-blocked/';

function parseArguments(argv) {
  let screenshots = join(tmpdir(), 'zelk-blocked-page-screenshots');
  let browser = process.env.ZELK_BROWSER;
  const recorded = [];
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--screenshots') {
      screenshots = resolve(argv[++i] ?? '');
    } else if (argv[i] === '--browser') {
      browser = resolve(argv[++i] ?? '');
    } else {
      recorded.push(resolve(argv[i]));
    }
  }
  if (!browser || !existsSync(browser)) {
    throw new Error(`no zelk_browser: give --browser PATH (or $ZELK_BROWSER); got ${browser}`);
  }
  return {screenshots, browser, recorded};
}

// The texts the page shows; empty, the user would see a blank card.
const SHOWN_TEXTS = ['pageTitle', 'pageMessage', 'connectButtonText',
                     'connectButtonConnectingText', 'connectButtonRedirectingText', 'pageIcon'];

// strings.js as the browser served it: run as the page runs it, it must define loadTimeData (the
// platform's script comes first) and hand over every value the page reads, each text it shows
// filled. Gives the load-time data.
function readStringsJs(script, where) {
  const window = {};
  window.window = window;
  try {
    vm.runInNewContext(script, window);
  } catch (error) {
    assert.fail(`${where}: strings.js does not run (${error.message}); the platform's ` +
                'load-time-data script must come first');
  }
  const loadTimeData = window.loadTimeData;
  assert.ok(loadTimeData, `${where}: strings.js defines no loadTimeData ` +
                          '(the platform\'s load-time-data script is missing)');
  for (const key of SHOWN_TEXTS) {
    assert.notEqual(loadTimeData.getString(key), '', `${where}: ${key} is empty`);
  }
  for (const key of ['blockedUrl', 'connectButtonInitialState']) loadTimeData.getString(key);
  loadTimeData.getBoolean('hasUser');
  assert.ok(STATES.includes(loadTimeData.getString('connectButtonInitialState')),
            `${where}: unknown connectButtonInitialState`);
  const prefix = 'loadTimeData.data = ';
  return JSON.parse(script.slice(script.lastIndexOf(prefix) + prefix.length).replace(/;\n$/, ''));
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

const {screenshots, browser, recorded} = parseArguments(process.argv.slice(2));
// What the server answers for each case, by case name; filled as the cases run.
const sources = {};
let context;
let server;
let headless;

before(async () => {
  mkdirSync(screenshots, {recursive: true});
  server = await startPageServer(sources);
  headless = await launchHeadlessContext('zelk-blocked-page-profile-', pageInitScript);
  context = headless.context;
});

after(async () => {
  await headless?.close();
  await server?.close();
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
  await page.goto(`${server.origin}/${testCase.name}/${testCase.query}`, {waitUntil: 'load'});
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

// Loads the page of `testCase` ({name, query, data}) through the server and walks it through the
// connection states.
async function checkPage(testCase) {
  const {name, data} = testCase;
  const start = ['zelkStartConnect', [data.blockedUrl]];
  const redirect = ['zelkRedirectToOrigin', [data.blockedUrl]];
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
}

// What the browser's data source answers at PATH (relative to the page), or null.
async function pageSource(session, path) {
  const line = await session.command(`page source ${path}`);
  return line.ok ? {mimeType: line.mime_type, body: Buffer.from(line.base64, 'base64')} : null;
}

// Markup and quotes in both outside values; the page must show them as text.
const HOSTILE_URL = 'https://shop.example.com/search?q="><img src=x onerror="window.__injected=1">' +
    '&sort=\'price\'#<script>window.__injected=2</script>';
const HOSTILE_USER = 'ann"o\'neil<img src=x onerror=window.__injected=3>@example.com';

// The situations a running browser is driven into; each ends with the blocked page's data source
// holding the page to check. `expect` checks the load-time values the browser built for it.
const situations = [
  {
    name: 'hostile_user_idle',
    async setUp(session) {
      await session.ok(`extension set connected false username ${JSON.stringify(HOSTILE_USER)}`);
      await session.ok('tab new');
      // The user types the page's address, with an address of their own.
      await session.ok(`navigate ${PAGE}?blockedUrl=${encodeURIComponent(HOSTILE_URL)} ` +
                       'transition=typed');
    },
    expect(data) {
      assert.equal(data.blockedUrl, HOSTILE_URL);
      assert.equal(data.hasUser, true);
      assert.equal(data.userIdentifier, HOSTILE_USER);
      assert.ok(data.pageMessage.includes(HOSTILE_USER), 'the message names no user');
      assert.equal(data.connectButtonInitialState, 'idle');
    },
  },
  {
    name: 'no_user_connecting',
    async setUp(session) {
      await session.ok('extension set connected false userIsConnecting true');
      await session.ok('tab new');
      const navigated = await session.ok(
          'navigate https://intranet.example.org/reports?id=42&view=full transition=typed');
      assert.equal(navigated.tab_state.blocked, true, 'the navigation was not blocked');
    },
    expect(data) {
      assert.equal(data.blockedUrl, 'https://intranet.example.org/reports?id=42&view=full');
      assert.equal(data.hasUser, false);
      assert.equal(data.userIdentifier, undefined);
      assert.equal(data.connectButtonInitialState, 'connecting');
    },
  },
  {
    name: 'no_address_connecting',
    async setUp(session) {
      await session.ok('extension set connected false userIsConnecting true');
      await session.ok('tab new');
      await session.ok(`navigate ${PAGE} transition=typed`);
    },
    expect(data) {
      assert.equal(data.blockedUrl, '');
      assert.equal(data.connectButtonInitialState, 'connecting');
    },
  },
  {
    // The user connects from the blocked page: the tab is sent back to the page, which starts
    // by going back to its address.
    name: 'connected_redirecting',
    async setUp(session) {
      await session.ok('extension set connected false userEmail "ann.smith@example.com"');
      await session.ok('tab new');
      await session.ok('navigate https://news.example.net/world/today?edition=en transition=typed');
      await session.ok('page connect');
      await session.ok('wait 600');
      const {tabs} = await session.ok('tabs');
      assert.equal(tabs[0].url, 'https://news.example.net/world/today?edition=en');
    },
    expect(data, session) {
      assert.equal(data.blockedUrl, 'https://news.example.net/world/today?edition=en');
      assert.equal(data.userIdentifier, 'ann.smith@example.com');
      assert.equal(data.connectButtonInitialState, 'redirecting');
      assert.ok(session.events('blocked_page').some(
          (e) => e.what === 'sent' && e.message === 'zelkRedirectToOrigin'),
                'the browser\'s page stand-in never asked to go back');
    },
  },
];

test('page source answers only for the blocked page, once the profile has opened one', async () => {
  const session = await startZelkBrowser(browser);
  try {
    await session.ok('tab new');
    const early = await session.command('page source strings.js');
    assert.equal(early.ok, false);
    assert.match(early.error, /is not served/);
    await session.ok(`navigate ${PAGE} transition=typed`);
    assert.ok(await pageSource(session, 'strings.js'));
    for (const path of ['chrome://settings/', '//zelk-internet-blocked.example/x',
                        'https://a.example/']) {
      const refused = await session.command(`page source ${path}`);
      assert.equal(refused.ok, false, path);
      assert.match(refused.error, /is no path of chrome:\/\/zelk-internet-blocked\//);
    }
  } finally {
    await session.quit();
  }
});

for (const situation of situations) {
  const {name} = situation;
  test(`${name}: the page the browser serves shows its values and follows the state`, async () => {
    const session = await startZelkBrowser(browser);
    try {
      await situation.setUp(session);
      const strings = await pageSource(session, 'strings.js');
      assert.ok(strings, 'the browser serves no strings.js');
      const data = readStringsJs(strings.body.toString('utf8'), name);
      situation.expect(data, session);

      // The browser's own page stand-in loaded the same page, last as this one.
      const reports = session.events('blocked_page');
      assert.deepEqual(reports.filter((e) => e.what === 'load_failed'), []);
      const loads = reports.filter((e) => e.what === 'loaded');
      assert.deepEqual(loads.at(-1), {event: 'blocked_page', what: 'loaded', tab: 0,
                                      blocked_url: data.blockedUrl,
                                      initial_state: data.connectButtonInitialState});
      const shown = session.events('navigation_finished')
          .filter((e) => e.url.startsWith(PAGE)).at(-1);

      sources[name] = (path) => pageSource(session, path);
      await checkPage({name, data, query: new URL(shown.url).search});
    } catch (error) {
      await session.kill();
      const failed = session.events('blocked_page').filter((e) => e.what === 'load_failed');
      if (failed.length) {
        error.message += `\nthe browser's page stand-in did not load the page: ${
            failed.map((e) => e.error).join('; ')}`;
      }
      throw error;
    }
    const {code, log} = await session.quit();
    assert.equal(code, 0);
    for (const fault of ['unable to find resource', 'which no resource pack holds',
                         'StandInBlockedPage']) {
      assert.ok(!log.includes(fault), `the browser's log holds "${fault}":\n${log}`);
    }
  });
}

for (const file of recorded) {
  const name = basename(file, '.json');
  test(`${name}: the recorded page shows its values and follows the state`, async () => {
    const {page_url: pageUrl, files} = JSON.parse(readFileSync(file, 'utf8'));
    const served = (path) => {
      const entry = files[path.split('?')[0]];
      return entry ? {mimeType: entry.mime_type, body: Buffer.from(entry.base64, 'base64')} : null;
    };
    const strings = served('strings.js');
    assert.ok(strings, `${name}: no strings.js`);
    const data = readStringsJs(strings.body.toString('utf8'), name);
    sources[name] = async (path) => served(path);
    await checkPage({name, data, query: new URL(pageUrl).search});
  });
}
