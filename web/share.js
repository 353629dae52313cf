// Share: a link to the frame shown, with the seed and every key the run was given, so the page
// it opens runs to that frame and shows it paused. They go in the fragment, which no server
// sees, so however many keys the run was given the link opens.
import {key_log} from './modes.js';
import {moment_link, query} from './query.js';

const share_box = document.getElementById('share-box');
const share_link = document.getElementById('share-link');
const share_note = document.getElementById('share-note');

// The link to frame `frame` of this run.
export function share_url(frame = window.vuelo.frame) {
    const log = key_log();
    return moment_link([['seed', query.get('seed') ?? '1'], ...(log ? [['keys', log]] : []),
                        ['pause-at', String(frame)],
                        ...(query.has('look') ? [['look', query.get('look')]] : [])]);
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
