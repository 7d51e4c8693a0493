#!/usr/bin/env node
// The settings page in a real headless browser, loaded from exactly what the product's browser
// serves: a real zelk_browser opens the page (its support sub-page or its About section), and every
// file the page requests is fetched from that browser's settings data source with its
// "settings source" command and handed to headless chromium unchanged. The page's `chrome.send` is
// a stand-in that records each message and passes it on to the running browser ("settings send"),
// whose replies and events are then called in the page as the browser would call them; events the
// browser sends later (a change of the extension's data) are fired into the page the same way.
// Every outside value carries markup and quotes; the page must show each as text. A screenshot of
// every state lands in the screenshots folder.
//
//   node settings_page_test.mjs --browser ZELK_BROWSER --password-printer PRINTER
//                               [--screenshots DIR]
//
// PRINTER prints today's developer-tools password. The browser is $ZELK_CHROMIUM, else `chromium`
// on PATH; playwright-core comes from `npm ci` in this folder (scripts/install-deps runs it).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {after, before, test} from 'node:test';
import {launchHeadlessContext} from './headless_chromium.mjs';
import {startPageServer} from './page_server.mjs';
import {startZelkBrowser} from './zelk_browser_session.mjs';

const SUPPORT_KEYS = ['userIdentity', 'accountName', 'connectivityStatus', 'connectedPop',
                      'lastLogin', 'lastActive', 'lastSync'];
const LOAD_TIME_KEYS = {
  userIdentity: 'zelkUserIdentity',
  accountName: 'zelkAccountName',
  connectivityStatus: 'zelkConnectivityStatus',
  connectedPop: 'zelkConnectedPop',
  lastLogin: 'zelkLastLogin',
  lastActive: 'zelkLastActive',
  lastSync: 'zelkLastSync',
};

function parseArguments(argv) {
  let screenshots = join(tmpdir(), 'zelk-settings-page-screenshots');
  let browser = process.env.ZELK_BROWSER;
  let passwordPrinter;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--screenshots') screenshots = resolve(argv[++i] ?? '');
    else if (argv[i] === '--browser') browser = resolve(argv[++i] ?? '');
    else if (argv[i] === '--password-printer') passwordPrinter = resolve(argv[++i] ?? '');
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!browser || !existsSync(browser)) {
    throw new Error(`no zelk_browser: give --browser PATH (or $ZELK_BROWSER); got ${browser}`);
  }
  if (!passwordPrinter || !existsSync(passwordPrinter)) {
    throw new Error(`no password printer: give --password-printer PATH; got ${passwordPrinter}`);
  }
  return {screenshots, browser, passwordPrinter};
}

// Runs before any page script: the stand-in of the WebUI's `chrome.send`, which records each
// message and hands it to the running browser through `zelkForward` (bound per page), then calls
// the browser's answer in the page; and a record of every policy violation (an injected element
// or handler would cause one).
function pageInitScript() {
  window.__zelkTest = {sent: [], violations: [], answered: 0};
  window.chrome = window.chrome || {};
  window.chrome.send = (message, args) => {
    window.__zelkTest.sent.push([message, JSON.parse(JSON.stringify(args ?? null))]);
    // A test may answer a message itself, as the browser would in a state it cannot reach here.
    const answer = window.__zelkTest.answers?.[message] ?? window.zelkForward;
    if (!answer) return;
    answer(message, args ?? []).then((result) => {
      for (const reply of result.replies) {
        window.cr.webUIResponse(reply.callback_id, reply.success, reply.result);
      }
      for (const event of result.events) {
        window.cr.webUIListenerCallback(event.name, ...event.values);
      }
      window.__zelkTest.answered++;
    });
  };
  document.addEventListener('securitypolicyviolation', (event) => {
    window.__zelkTest.violations.push(`${event.violatedDirective} ${event.blockedURI}`);
  });
}

const {screenshots, browser, passwordPrinter} = parseArguments(process.argv.slice(2));
const sources = {};
let context;
let server;
let headless;

before(async () => {
  mkdirSync(screenshots, {recursive: true});
  server = await startPageServer(sources);
  headless = await launchHeadlessContext('zelk-settings-page-profile-', pageInitScript);
  context = headless.context;
});

after(async () => {
  await headless?.close();
  await server?.close();
});

// What the browser's settings data source answers at PATH (relative to the page), or null.
async function settingsSource(session, path) {
  const line = await session.command(`settings source ${path}`);
  return line.ok ? {mimeType: line.mime_type, body: Buffer.from(line.base64, 'base64')} : null;
}

// Opens `route` of the case `name` with its messages passed on to `session`'s settings page.
async function openPage(session, name, route) {
  sources[name] = (path) => settingsSource(session, path);
  const page = await context.newPage();
  const log = {errors: [], warnings: []};
  page.on('pageerror', (error) => log.errors.push(`uncaught: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') log.errors.push(message.text());
    if (message.type() === 'warning') log.warnings.push(message.text());
  });
  const answers = [];
  await page.exposeFunction('zelkForward', async (message, args) => {
    // A reply that takes the browser longer (the archive) is waited for.
    const line =
        await session.command(`settings request ${message} ${JSON.stringify(args)}`);
    assert.equal(line.ok, true, `the browser refused ${message}: ${JSON.stringify(line)}`);
    answers.push(line);
    return {replies: line.replies, events: line.events};
  });
  await page.goto(`${server.origin}/${name}/${route}`, {waitUntil: 'load'});
  return {page, log, answers};
}

const sent = (page) => page.evaluate(() => window.__zelkTest.sent);
const answered = (page, count) =>
  page.waitForFunction((n) => window.__zelkTest.answered >= n, count);

async function screenshot(page, name) {
  await page.screenshot({path: join(screenshots, `${name}.png`), animations: 'disabled'});
}

// The support values the page shows, each with how many elements it holds.
async function shownSupport(page) {
  return page.evaluate((keys) => {
    const shown = {};
    for (const key of keys) {
      const element = document.getElementById(`support-${key}`);
      shown[key] = {text: element.textContent, elements: element.childElementCount};
    }
    return {
      route: document.body.dataset.route,
      supportShown: !document.getElementById('support').hidden,
      aboutShown: !document.getElementById('about').hidden,
      title: document.getElementById('support-title').textContent,
      values: shown,
      images: document.images.length,
      scripts: document.scripts.length,
      injected: window.__injected ?? null,
    };
  }, SUPPORT_KEYS);
}

function expectSupport(shown, info) {
  assert.equal(shown.route, 'support');
  assert.equal(shown.supportShown, true);
  assert.equal(shown.aboutShown, false);
  for (const key of SUPPORT_KEYS) {
    assert.deepEqual(shown.values[key], {text: info[key], elements: 0}, key);
  }
  assert.equal(shown.images, 0);
  assert.equal(shown.scripts, 2);
  assert.equal(shown.injected, null);
}

async function expectClean(page, log, name) {
  assert.deepEqual(log.errors, []);
  assert.deepEqual(await page.evaluate(() => window.__zelkTest.violations), []);
  const expected = new Set(['settings.css', 'settings.js', 'strings.js'].map((f) => `/${name}/${f}`));
  const others = server.requests.filter(
      (path) => path.startsWith(`/${name}/`) && !expected.has(path) &&
                !/^\/[^/]+\/(support|help)?$/.test(path));
  assert.deepEqual(others, [], 'the page requested something it does not use');
}

function loadTimeInfo(data) {
  const info = {};
  for (const key of SUPPORT_KEYS) info[key] = data[LOAD_TIME_KEYS[key]];
  return info;
}

// Markup and quotes in every value that comes from outside.
const hostile = (what, n) => `${what}"'<img src=x onerror="window.__injected=${n}"><b>${what}</b>`;
const HOSTILE = {
  username: hostile('user', 1),
  accountName: hostile('account', 2),
  proxyDataPopName: hostile('pop', 3),
  email: hostile('ann@example.com', 4),
  lastLogin: hostile('2026-12-18 08:00', 5),
  lastActive: hostile('2026-12-19 09:30', 6),
  lastSync: `<script>window.__injected=7</script>${hostile('sync', 8)}`,
};

async function finish(session) {
  const {code, log} = await session.quit();
  assert.equal(code, 0);
  for (const fault of ['unable to find resource', 'which no resource pack holds']) {
    assert.ok(!log.includes(fault), `the browser's log holds "${fault}":\n${log}`);
  }
  return log;
}

test('support sub-page: hostile values as text, the browser\'s answer and its change events',
     async () => {
  const session = await startZelkBrowser(browser);
  let page;
  try {
    const details = {email: HOSTILE.email, lastLogin: HOSTILE.lastLogin,
                     lastActive: HOSTILE.lastActive, lastSync: HOSTILE.lastSync};
    await session.ok(`extension set connected true username ${JSON.stringify(HOSTILE.username)} ` +
                     `accountName ${JSON.stringify(HOSTILE.accountName)} ` +
                     `proxyDataPopName ${JSON.stringify(HOSTILE.proxyDataPopName)} ` +
                     `loginDetails ${JSON.stringify(details)}`);
    const opened = await session.ok('settings open support');
    const expected = {
      userIdentity: HOSTILE.email, accountName: HOSTILE.accountName,
      connectivityStatus: 'Connected', connectedPop: HOSTILE.proxyDataPopName,
      lastLogin: HOSTILE.lastLogin, lastActive: HOSTILE.lastActive, lastSync: HOSTILE.lastSync,
    };
    assert.deepEqual(loadTimeInfo(opened.load_time_data), expected);
    assert.equal(opened.load_time_data.supportPageTitle, 'Support');

    let log;
    ({page, log} = await openPage(session, 'support_hostile', 'support'));
    // The page asks for the current values at once; the browser answers with the same ones.
    await answered(page, 1);
    const [[message, [callbackId]]] = await sent(page);
    assert.equal(message, 'getZelkSupportInfo');
    assert.equal(typeof callbackId, 'string');
    const shown = await shownSupport(page);
    assert.equal(shown.title, 'Support');
    expectSupport(shown, expected);
    await screenshot(page, 'support-hostile');

    // The user disconnects: the browser sends a fresh dictionary for each followed key that
    // changed, and the page follows the last.
    const before = session.events('settings_page').length;
    await session.ok('extension set connected false accountName "<svg onload=window.__injected=9>"');
    const events = session.events('settings_page').slice(before);
    assert.equal(events.length, 2, JSON.stringify(events));
    for (const event of events) {
      assert.equal(event.name, 'zelk-support-info-changed');
      await page.evaluate(({name, values}) => window.cr.webUIListenerCallback(name, ...values),
                          {name: event.name, values: event.values});
    }
    const changed = {...expected, userIdentity: HOSTILE.username,
                     accountName: '<svg onload=window.__injected=9>',
                     connectivityStatus: 'Disconnected', connectedPop: '---'};
    expectSupport(await shownSupport(page), changed);
    await screenshot(page, 'support-changed');

    // Events of the wrong shape change nothing, with a warning each.
    const warnings = log.warnings.length;
    for (const values of [[], ['text'], [null], [[1, 2]], [{accountName: 42}]]) {
      await page.evaluate((v) => window.cr.webUIListenerCallback('zelk-support-info-changed', ...v),
                          values);
    }
    expectSupport(await shownSupport(page), changed);
    assert.ok(log.warnings.length - warnings >= 5, log.warnings.join('\n'));
    await expectClean(page, log, 'support_hostile');
  } catch (error) {
    await session.kill();
    throw error;
  } finally {
    await page?.close();
  }
  await finish(session);
});

test('support sub-page opened before the extension\'s data is read', async () => {
  const session = await startZelkBrowser(browser);
  let page;
  try {
    // A new profile's extension has no data yet, and its pages take the new profile's.
    await session.ok('profile new Fresh');
    await session.ok('profile use Fresh');
    const opened = await session.ok('settings open support');
    const empty = {userIdentity: '---', accountName: '---', connectivityStatus: 'Unknown',
                   connectedPop: '---', lastLogin: '---', lastActive: '---', lastSync: '---'};
    assert.deepEqual(loadTimeInfo(opened.load_time_data), empty);
    let log;
    ({page, log} = await openPage(session, 'support_before_data', 'support'));
    await answered(page, 1);
    expectSupport(await shownSupport(page), empty);
    await screenshot(page, 'support-before-data');
    await expectClean(page, log, 'support_before_data');
  } catch (error) {
    await session.kill();
    throw error;
  } finally {
    await page?.close();
  }
  await finish(session);
});

test('About section: the version line and the developer-tools password', async () => {
  const session = await startZelkBrowser(browser);
  let page;
  let log;
  try {
    const opened = await session.ok('settings open help');
    const version = opened.load_time_data.aboutBrowserVersion;
    assert.match(version, /1\.1\.0\.50 \(148\.0\.7778\.0\)/);
    assert.equal((await session.ok('devtools allowed')).allowed, false);

    ({page, log} = await openPage(session, 'about', 'help'));
    await answered(page, 1);
    const about = await page.evaluate(() => ({
      route: document.body.dataset.route,
      aboutShown: !document.getElementById('about').hidden,
      supportShown: !document.getElementById('support').hidden,
      version: document.getElementById('about-version').textContent,
      result: document.getElementById('devtools-result').hidden,
      updateNotice: !document.getElementById('update-notice').hidden,
      collectLogs: document.getElementById('collect-logs').textContent,
    }));
    assert.deepEqual(about, {route: 'help', aboutShown: true, supportShown: false, version,
                             result: true, updateNotice: false,
                             collectLogs: opened.load_time_data.aboutCollectLogs});
    assert.deepEqual(await sent(page), [['aboutPageReady', []]]);
    await screenshot(page, 'about-initial');

    const result = () => page.evaluate(() => {
      const element = document.getElementById('devtools-result');
      return {state: element.dataset.result, text: element.textContent,
              field: document.getElementById('devtools-password').value};
    });
    // A wrong password: refused by the browser, the field emptied.
    await page.fill('#devtools-password', 'wrong"<b>password</b>');
    await page.click('#devtools-submit');
    await answered(page, 2);
    assert.equal((await result()).state, 'refused');
    assert.equal((await result()).field, '');
    await screenshot(page, 'about-refused');
    assert.equal((await session.ok('devtools allowed')).allowed, false);

    // Today's password unlocks developer tools for the session.
    const password = execFileSync(passwordPrinter, {encoding: 'utf8'}).trim();
    await page.fill('#devtools-password', password);
    await page.press('#devtools-password', 'Enter');
    await answered(page, 3);
    assert.equal((await result()).state, 'unlocked');
    await screenshot(page, 'about-unlocked');
    const messages = (await sent(page)).map(([message, args]) => [message, args.length]);
    assert.deepEqual(messages, [['aboutPageReady', 0], ['validateDevToolsPassword', 2],
                                ['validateDevToolsPassword', 2]]);
    assert.equal((await session.ok('devtools allowed')).allowed, true);
    await expectClean(page, log, 'about');
  } catch (error) {
    await session.kill();
    throw error;
  } finally {
    await page?.close();
  }
  const browserLog = await finish(session);
  assert.ok(browserLog.includes('DevTools enabled via About page password'), browserLog);
});

test('settings source answers only for the settings page, once the profile has opened one',
     async () => {
  const session = await startZelkBrowser(browser);
  try {
    const early = await session.command('settings source strings.js');
    assert.equal(early.ok, false);
    assert.match(early.error, /is not served/);
    await session.ok('settings open');
    assert.ok(await settingsSource(session, 'strings.js'));
    for (const path of ['chrome://version/', '//settings.example/x', 'https://a.example/']) {
      const refused = await session.command(`settings source ${path}`);
      assert.equal(refused.ok, false, path);
      assert.match(refused.error, /is no path of chrome:\/\/settings\//);
    }
  } finally {
    await session.quit();
  }
});

// The About section's product parts and what they show.
async function shownAbout(page) {
  return page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const elements = (id) => document.getElementById(id).childElementCount;
    const logs = document.getElementById('collect-logs-result');
    return {
      notice: !document.getElementById('update-notice').hidden,
      description: text('update-description'),
      version: text('update-version'),
      versionElements: elements('update-version'),
      install: text('update-install'),
      requested: !document.getElementById('update-requested').hidden,
      logs: {shown: !logs.hidden, state: logs.dataset.result ?? null, text: logs.textContent,
             elements: logs.childElementCount},
      images: document.images.length,
      injected: window.__injected ?? null,
    };
  });
}

test('About section: collected logs under a hostile path, and the update notice', async () => {
  // The archive's path names the user data directory, here one that reads as markup.
  const session = await startZelkBrowser(
      browser, {userDataPrefix: `zelk-"'<img src=x onerror="window.__injected=10"><b>dir-`});
  let page;
  try {
    const opened = await session.ok('settings open help');
    assert.equal(opened.load_time_data.zelkUpdateAvailable, false);
    assert.equal(opened.load_time_data.zelkUpdateVersion, '');
    let log;
    let answers;
    ({page, log, answers} = await openPage(session, 'about_product', 'help'));
    await answered(page, 1);
    // The ready message allows the page's script, which hears the state at once.
    assert.deepEqual(answers[0].events,
                     [{name: 'zelk-update-status-changed', values: [false, '']}]);
    let shown = await shownAbout(page);
    assert.equal(shown.notice, false);
    assert.equal(shown.logs.shown, false);

    await page.click('#collect-logs');
    await answered(page, 2);
    const [reply] = answers[1].replies;
    const path = reply.result;
    assert.ok(path.startsWith(session.userDataDir + '/zelk_browser_'), path);
    assert.ok(statSync(path).size > 0, path);
    assert.deepEqual(answers[1].shown_in_folder, [path]);
    shown = await shownAbout(page);
    assert.deepEqual(shown.logs, {shown: true, state: 'collected', text: `Logs saved to ${path}`,
                                  elements: 0});
    assert.equal(shown.images, 0);
    assert.equal(shown.injected, null);
    await screenshot(page, 'about-logs-collected');

    // No archive: the browser answers with the empty path (here the stand-in gives that answer).
    await page.evaluate(() => window.__zelkTest.answers = {
      collectLogs: async (message, args) =>
          ({replies: [{callback_id: args[0], success: true, result: ''}], events: []}),
    });
    await page.click('#collect-logs');
    await answered(page, 3);
    assert.deepEqual((await shownAbout(page)).logs,
                     {shown: true, state: 'failed', text: 'The logs could not be collected.',
                      elements: 0});
    await screenshot(page, 'about-logs-failed');
    await page.evaluate(() => delete window.__zelkTest.answers);

    // An announcement while the page is open: the version first, then the flag; one event.
    const version = `150.0"<img/src=x/onerror="window.__injected=11">`;
    const before = session.events('settings_page').length;
    await session.ok(`pref set zelk.update_version ${JSON.stringify(version)}`);
    await session.ok('pref set zelk.update_available true');
    const events = session.events('settings_page').slice(before);
    assert.deepEqual(events.map(({name, values}) => ({name, values})),
                     [{name: 'zelk-update-status-changed', values: [true, version]}]);
    await page.evaluate(({name, values}) => window.cr.webUIListenerCallback(name, ...values),
                        events[0]);
    shown = await shownAbout(page);
    assert.equal(shown.notice, true);
    assert.equal(shown.description, opened.load_time_data.zelkUpdateDescription);
    assert.equal(shown.version, `Version ${version}`);
    assert.equal(shown.versionElements, 0);
    assert.equal(shown.install, opened.load_time_data.zelkUpdateButton);
    assert.equal(shown.injected, null);
    await screenshot(page, 'about-update-notice');

    // Events of the wrong shape leave the notice, with a warning each.
    const warnings = log.warnings.length;
    for (const values of [[], ['true', '1'], [true], [true, 5], [null, null]]) {
      await page.evaluate(
          (v) => window.cr.webUIListenerCallback('zelk-update-status-changed', ...v), values);
    }
    assert.equal((await shownAbout(page)).notice, true);
    assert.equal((await shownAbout(page)).version, `Version ${version}`);
    assert.ok(log.warnings.length - warnings >= 5, log.warnings.join('\n'));

    // The install button sends the request; the browser answers nothing and sets the preference,
    // which the control thread resets as it sends the confirmation.
    await page.click('#update-install');
    await answered(page, 4);
    assert.deepEqual(answers.at(-1).replies, []);
    assert.equal(answers.length, 3);
    assert.deepEqual((await sent(page)).at(-1), ['installZelkUpdate', []]);
    assert.equal((await shownAbout(page)).requested, true);
    await screenshot(page, 'about-update-requested');
    // The control thread took the request at once and set it back.
    assert.equal((await session.ok('pref get zelk.confirm_update')).value, false);
    await expectClean(page, log, 'about_product');
  } catch (error) {
    // The engine may still be writing into the folder as it goes.
    await session.kill().catch(() => {});
    throw error;
  } finally {
    await page?.close();
  }
  const browserLog = await finish(session);
  assert.ok(browserLog.includes('User requested Zelk update installation'), browserLog);
  assert.ok(browserLog.includes('Confirm update pref changed to true, triggering update'),
            browserLog);
});
