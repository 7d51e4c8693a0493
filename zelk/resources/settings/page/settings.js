// The settings page: the About section (the version line, the developer-tools
// password, the collect-logs button with the archive's path, the notice of a
// pending update with its install button, kept current by
// "zelk-update-status-changed") and the support sub-page (route "support": the
// user's connection and account details, kept current by the browser's
// "zelk-support-info-changed"). The route is the last segment of the page's
// path.
//
// Every value that comes from outside the page (the version, the account, user,
// e-mail, point of presence and login times, the archive path, the update's
// version) is written as text, never as markup.
(function() {
'use strict';

const SUPPORT_KEYS = ['userIdentity', 'accountName', 'connectivityStatus', 'connectedPop',
                      'lastLogin', 'lastActive', 'lastSync'];
// The load-time key of each support value.
const SUPPORT_LOAD_TIME_KEYS = {
  userIdentity: 'zelkUserIdentity',
  accountName: 'zelkAccountName',
  connectivityStatus: 'zelkConnectivityStatus',
  connectedPop: 'zelkConnectedPop',
  lastLogin: 'zelkLastLogin',
  lastActive: 'zelkLastActive',
  lastSync: 'zelkLastSync',
};

// The browser answers requests through cr.webUIResponse(id, success, result) and tells
// listeners through cr.webUIListenerCallback(event, ...values).
const pending = new Map();
const listeners = new Map();
let nextCallbackId = 1;

const cr = window.cr = window.cr || {};
cr.sendWithPromise = function(message, ...args) {
  const id = `settings-${message}-${nextCallbackId++}`;
  return new Promise((resolve, reject) => {
    pending.set(id, {resolve, reject});
    chrome.send(message, [id, ...args]);
  });
};
cr.webUIResponse = function(id, success, result) {
  const request = pending.get(id);
  if (!request) {
    console.warn('settings: an answer to no request of this page', String(id));
    return;
  }
  pending.delete(id);
  (success ? request.resolve : request.reject)(result);
};
cr.addWebUIListener = function(event, callback) {
  if (!listeners.has(event)) listeners.set(event, []);
  listeners.get(event).push(callback);
};
cr.webUIListenerCallback = function(event, ...values) {
  for (const callback of listeners.get(event) || []) callback(...values);
};

function $(id) {
  return document.getElementById(id);
}

function currentRoute() {
  const segments = location.pathname.split('/');
  return segments[segments.length - 1];
}

// Sets each support value that is text; a value of another kind leaves what is shown.
function showSupportInfo(info) {
  if (!info || typeof info !== 'object' || Array.isArray(info)) {
    console.warn('settings: support information that is no dictionary');
    return;
  }
  for (const key of SUPPORT_KEYS) {
    if (typeof info[key] === 'string') {
      $(`support-${key}`).textContent = info[key];
    } else {
      console.warn('settings: the support value is not text:', key);
    }
  }
}

function showDevToolsResult(unlocked) {
  const result = $('devtools-result');
  result.hidden = false;
  result.dataset.result = unlocked ? 'unlocked' : 'refused';
  result.textContent = unlocked ? 'Developer tools are unlocked for this session.' :
                                  'That password is not valid.';
}

function setUpAbout() {
  $('about-version').textContent = loadTimeData.getString('aboutBrowserVersion');
  const form = $('devtools-form');
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const input = $('devtools-password');
    const password = input.value;
    if (password === '') return;
    input.value = '';
    $('devtools-submit').disabled = true;
    cr.sendWithPromise('validateDevToolsPassword', password)
        .then((unlocked) => showDevToolsResult(unlocked === true),
              () => showDevToolsResult(false))
        .finally(() => $('devtools-submit').disabled = false);
  });
}

function showCollectLogsResult(path) {
  const result = $('collect-logs-result');
  result.hidden = false;
  if (typeof path === 'string' && path !== '') {
    result.dataset.result = 'collected';
    result.textContent = `Logs saved to ${path}`;
  } else {
    result.dataset.result = 'failed';
    result.textContent = 'The logs could not be collected.';
  }
}

// Shows or hides the update notice; values of the wrong kind leave it as it is.
function showUpdateStatus(available, version) {
  if (typeof available !== 'boolean' || typeof version !== 'string') {
    console.warn('settings: an update status that is not a flag and a version');
    return;
  }
  const notice = $('update-notice');
  notice.hidden = !available;
  notice.dataset.version = version;
  $('update-version').textContent = version === '' ? '' : `Version ${version}`;
  if (!available)
    $('update-requested').hidden = true;
}

function setUpCollectLogs() {
  const button = $('collect-logs');
  button.textContent = loadTimeData.getString('aboutCollectLogs');
  button.addEventListener('click', () => {
    button.disabled = true;
    $('collect-logs-result').hidden = true;
    cr.sendWithPromise('collectLogs')
        .then(showCollectLogsResult, () => showCollectLogsResult(''))
        .finally(() => button.disabled = false);
  });
}

function setUpUpdateNotice() {
  $('update-description').textContent =
      loadTimeData.getString('zelkUpdateDescription');
  const button = $('update-install');
  button.textContent = loadTimeData.getString('zelkUpdateButton');
  button.addEventListener('click', () => {
    chrome.send('installZelkUpdate', []);
    const requested = $('update-requested');
    requested.hidden = false;
    requested.textContent =
        'The update is being installed; the browser will close.';
  });
  showUpdateStatus(
      loadTimeData.getBoolean('zelkUpdateAvailable'),
      loadTimeData.getString('zelkUpdateVersion'));
  cr.addWebUIListener('zelk-update-status-changed', showUpdateStatus);
}

function setUpSupport() {
  $('support-title').textContent = loadTimeData.getString('supportPageTitle');
  const initial = {};
  for (const key of SUPPORT_KEYS) {
    initial[key] = loadTimeData.getString(SUPPORT_LOAD_TIME_KEYS[key]);
  }
  showSupportInfo(initial);
  cr.addWebUIListener('zelk-support-info-changed', showSupportInfo);
}

function showRoute(route) {
  const support = route === 'support';
  document.body.dataset.route = route;
  $('about').hidden = support;
  $('support').hidden = !support;
  $('nav-about').toggleAttribute('aria-current', !support);
  $('nav-support').toggleAttribute('aria-current', support);
  if (!support) {
    $('nav-about').setAttribute('aria-current', 'page');
    chrome.send('aboutPageReady', []);
  } else {
    $('nav-support').setAttribute('aria-current', 'page');
    cr.sendWithPromise('getZelkSupportInfo').then(showSupportInfo, () => {});
  }
}

setUpAbout();
setUpCollectLogs();
setUpUpdateNotice();
setUpSupport();
showRoute(currentRoute());
})();
