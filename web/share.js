// Share: a link to the frame shown, with the seed and every key the run was given, so the page
// it opens runs to that frame and shows it paused.
import {key_log} from './modes.js';
import {query} from './query.js';

const share_box = document.getElementById('share-box');
const share_link = document.getElementById('share-link');
const share_note = document.getElementById('share-note');

function share_url() {
    const log = key_log();
    let url = location.origin + location.pathname + '?seed=' +
              encodeURIComponent(query.get('seed') ?? '1');
    if (log)
        url += '&keys=' + log;
    url += '&pause-at=' + window.vuelo.frame;
    if (query.has('look'))
        url += '&look=' + encodeURIComponent(query.get('look'));
    return url;
}

document.getElementById('share').addEventListener('click', async event => {
    event.currentTarget.blur();
    window.vuelo.pause();
    // The link is made once the pause has reached the program, so it names the frame that stays.
    await new Promise(resolve => {
        const wait = () => window.vuelo.paused ? resolve() : requestAnimationFrame(wait);
        wait();
    });
    const url = share_url();
    share_link.value = url;
    share_box.hidden = false;
    share_link.select();
    try {
        await navigator.clipboard.writeText(url);
        share_note.textContent = 'Copied: opening it shows this frame, paused.';
    } catch {
        share_note.textContent = 'Copy the link: opening it shows this frame, paused.';
    }
});
