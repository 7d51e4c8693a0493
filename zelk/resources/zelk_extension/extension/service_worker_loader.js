// Loads the extension's service worker. The browser only relies on the keys the worker keeps in
// chrome.storage.local; the worker answers "startConnect" and "startFetchLogs" there.
chrome.runtime.onInstalled.addListener(() => {
  chrome.storage.local.get(['connected'], (items) => {
    if (items.connected === undefined) {
      chrome.storage.local.set({connected: false, userIsConnecting: false});
    }
  });
});

chrome.storage.onChanged.addListener((changes, area) => {
  if (area !== 'local') {
    return;
  }
  if (changes.startConnect && changes.startConnect.newValue) {
    chrome.storage.local.set({userIsConnecting: true});
  }
});
