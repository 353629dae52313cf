// The page's one plain script, which starts its modules (page.js). Opened from disk, the browser
// lets the page load nothing, modules and the program alike: it says how to serve the page.
if (location.protocol === 'file:') {
    const error = document.getElementById('error');
    error.textContent = 'Opened from disk, the page cannot load the program: serve it with ' +
                        '`scripts/web --serve` and open http://127.0.0.1:8070/.';
    error.hidden = false;
    document.getElementById('status').textContent = 'Not loaded.';
    document.getElementById('screen-box').hidden = true;
    for (const button of document.querySelectorAll(
             '#time-controls button, #fullscreen, #screenshot, #record'))
        button.disabled = true;
    const given = new URLSearchParams([...new URLSearchParams(location.search),
                                       ...new URLSearchParams(location.hash.slice(1))]);
    document.getElementById('seed').value = given.get('seed') ?? '1';
} else {
    const script = document.createElement('script');
    script.type = 'module';
    script.src = 'page.js';
    document.body.append(script);
}
