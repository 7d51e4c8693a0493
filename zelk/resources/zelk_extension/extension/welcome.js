// Asks the service worker to connect, as the blocked page does.
document.getElementById('connect').addEventListener('click', () => {
  chrome.storage.local.set({startConnect: {openInSameTab: true}});
});
