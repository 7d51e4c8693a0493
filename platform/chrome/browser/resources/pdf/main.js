// Stand-in of the platform's PDF viewer page script.
document.getElementById('viewer').textContent = new URLSearchParams(location.search).get('src') || '';
