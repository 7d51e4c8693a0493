// The blocked page: shows why the tab was stopped, lets the user start the secure-access
// connection, follows the connection state that the browser pushes, and asks the browser to take
// the tab back to the blocked address once the user is connected.
//
// Every load-time value that can come from outside the browser (the blocked address, the user
// identifier inside the message) is written as text. The page icon is the one value inserted as
// markup: the browser builds it from its own resources.
(function() {
'use strict';

const STATES = ['idle', 'connecting', 'redirecting'];

const blockedUrl = loadTimeData.getString('blockedUrl');
const buttonLabels = {
  idle: loadTimeData.getString('connectButtonText'),
  connecting: loadTimeData.getString('connectButtonConnectingText'),
  redirecting: loadTimeData.getString('connectButtonRedirectingText'),
};

let state = 'idle';
// The browser sends blocked tabs back only through this message; one page asks once.
let redirectRequested = false;

function $(id) {
  return document.getElementById(id);
}

// Shows the message as text; the user identifier, when the message holds it, is set off in bold
// (still as text).
function showMessage(message) {
  const container = $('page-message');
  container.textContent = '';
  const identifier = loadTimeData.getBoolean('hasUser') &&
          loadTimeData.valueExists('userIdentifier') ?
      loadTimeData.getString('userIdentifier') :
      '';
  const at = identifier ? message.indexOf(identifier) : -1;
  if (at < 0) {
    container.textContent = message;
    return;
  }
  const strong = document.createElement('strong');
  strong.textContent = identifier;
  container.append(
      message.slice(0, at), strong, message.slice(at + identifier.length));
}

function showIcon() {
  if (!loadTimeData.valueExists('pageIcon')) {
    return;
  }
  const markup = loadTimeData.getString('pageIcon');
  // Pages that enforce Trusted Types allow this one policy, for this one value.
  const policy = window.trustedTypes ?
      window.trustedTypes.createPolicy(
          'zelk-internet-blocked-icon', {createHTML: (html) => html}) :
      null;
  $('page-icon').innerHTML = policy ? policy.createHTML(markup) : markup;
}

function showBackground() {
  if (!loadTimeData.valueExists('welcomeBackgroundImage')) {
    return;
  }
  const image = loadTimeData.getString('welcomeBackgroundImage');
  // Only a PNG data URL goes into the style, so the value cannot end the url() early.
  if (!/^data:image\/png;base64,[A-Za-z0-9+/]*={0,2}$/.test(image)) {
    console.warn('internet_blocked: ignoring a background image that is no PNG data URL');
    return;
  }
  document.body.style.setProperty('--welcome-background', `url("${image}")`);
}

function applyState(newState) {
  state = newState;
  document.body.dataset.state = state;
  const button = $('connect-button');
  $('connect-button-label').textContent = buttonLabels[state];
  button.disabled = state !== 'idle';
  button.setAttribute('aria-busy', String(state !== 'idle'));
  if (state === 'redirecting' && !redirectRequested) {
    redirectRequested = true;
    chrome.send('zelkRedirectToOrigin', [blockedUrl]);
  }
}

function onConnectClicked() {
  if (state !== 'idle') {
    return;
  }
  chrome.send('zelkStartConnect', [blockedUrl]);
}

// Called by the browser whenever the connection state of this page's profile changes.
function onConnectionStateChanged(newState) {
  if (!STATES.includes(newState)) {
    console.warn(`internet_blocked: ignoring unknown connection state ${JSON.stringify(newState)}`);
    return;
  }
  applyState(newState);
}

window.zelkInternetBlocked = Object.freeze({onConnectionStateChanged});

const title = loadTimeData.getString('pageTitle');
document.title = title;
$('page-title').textContent = title;
showMessage(loadTimeData.getString('pageMessage'));
if (blockedUrl) {
  const shown = $('blocked-url');
  shown.textContent = blockedUrl;
  shown.title = blockedUrl;
  shown.hidden = false;
}
showIcon();
showBackground();
$('connect-button').addEventListener('click', onConnectClicked);

const initialState = loadTimeData.getString('connectButtonInitialState');
if (!STATES.includes(initialState)) {
  console.warn(`internet_blocked: unknown initial connection state ${
      JSON.stringify(initialState)}, starting idle`);
}
applyState(STATES.includes(initialState) ? initialState : 'idle');
})();
