// Shows the reason given in the page's "reason" query parameter.
const reason = new URLSearchParams(location.search).get('reason');
document.getElementById('detail').textContent = reason || '';
