// The extension's service worker. The browser relies on the keys the worker
// keeps in chrome.storage.local and on its log snapshot: it answers
// "startConnect", and on "startFetchLogs" it writes a fresh snapshot of its own
// log as the record "latest" of the store "extensionLogs" in the IndexedDB
// database "ZelkExtensionFullLogsSnapshot" (version 2), then sets
// "startFetchLogs" back to false, so the next request is a change again.

const SNAPSHOT_DATABASE = 'ZelkExtensionFullLogsSnapshot';
const SNAPSHOT_VERSION = 2;
const SNAPSHOT_STORE = 'extensionLogs';
const SNAPSHOT_KEY = 'latest';
// The log is small: only its newest lines are kept.
const LOG_LIMIT = 500;

const logLines = [];
// Loading the stored log and writing it back run one after the other, in order.
let logSaved = chrome.storage.local.get(['logs']).then((items) => {
  if (Array.isArray(items.logs)) {
    logLines.unshift(...items.logs.filter((line) => typeof line === 'string'));
    logLines.splice(0, Math.max(0, logLines.length - LOG_LIMIT));
  }
});

// Records one line of the extension's own log (also called by the browser with
// a text of its choosing); returns the number of lines kept.
function zelkExtensionLog(text) {
  logLines.push(`${new Date().toISOString()} ${String(text)}`);
  logLines.splice(0, Math.max(0, logLines.length - LOG_LIMIT));
  logSaved =
      logSaved.then(() => chrome.storage.local.set({logs: logLines.slice()}));
  return logLines.length;
}
self.zelkExtensionLog = zelkExtensionLog;

function openSnapshotDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(SNAPSHOT_DATABASE, SNAPSHOT_VERSION);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(SNAPSHOT_STORE)) {
        request.result.createObjectStore(SNAPSHOT_STORE);
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () =>
        reject(new Error('IDB upgrade blocked by another connection'));
  });
}

async function writeSnapshot() {
  await logSaved;
  const state = await chrome.storage.local.get(null);
  delete state.logs;
  const snapshot = {
    'extension.log': logLines.join('\n') + (logLines.length ? '\n' : ''),
    'extension_state.json': state,
  };
  const db = await openSnapshotDatabase();
  try {
    await new Promise((resolve, reject) => {
      const transaction = db.transaction(SNAPSHOT_STORE, 'readwrite');
      transaction.objectStore(SNAPSHOT_STORE).put(snapshot, SNAPSHOT_KEY);
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () =>
          reject(transaction.error || new Error('aborted'));
    });
  } finally {
    db.close();
  }
}

let snapshotRunning = false;

async function answerFetchLogs() {
  if (snapshotRunning) {
    return;
  }
  snapshotRunning = true;
  try {
    zelkExtensionLog('log snapshot requested');
    await writeSnapshot();
  } catch (error) {
    zelkExtensionLog(`log snapshot failed: ${error}`);
  } finally {
    snapshotRunning = false;
    // Answered (or failed): the browser's next request is a change again.
    await chrome.storage.local.set({startFetchLogs: false});
  }
}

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
    zelkExtensionLog('connection requested');
    chrome.storage.local.set({userIsConnecting: true});
  }
  if (changes.startFetchLogs && changes.startFetchLogs.newValue === true) {
    answerFetchLogs();
  }
});

zelkExtensionLog('service worker started');
// A request written while the worker was not running is answered now.
chrome.storage.local.get(['startFetchLogs']).then((items) => {
  if (items.startFetchLogs === true) {
    answerFetchLogs();
  }
});
