// Share: a link to the frame shown, with the seed and every key the run was given, so the page
// it opens runs to that frame and shows it paused. They go in the fragment, which no server
// sees, so however many keys the run was given the link opens.
import {key_log} from './modes.js';
import {say} from './osd.js';
import {moment_link, query} from './query.js';
import {current_look, hd} from './view.js';

const share_box = document.getElementById('share-box');
const share_link = document.getElementById('share-link');
const share_note = document.getElementById('share-note');

// The link to frame `frame` of this run.
export function share_url(frame = window.vuelo.frame) {
    const log = key_log();
    return moment_link([['seed', query.get('seed') ?? '1'], ...(log ? [['keys', log]] : []),
                        ['pause-at', String(frame)],
                        ...(current_look() !== 'sharp' ? [['look', current_look()]] : []),
                        ...(hd.on ? [['view', 'hd']] : [])]);
}

// F6: the link to frame `frame`, which the program has paused on, to the clipboard and the
// browser's console; without a clipboard, in the box under the screen.
export async function copy_moment(frame) {
    const url = share_url(frame);
    console.log(`vuelo: frame ${frame}: ${url}`);
    try {
        await navigator.clipboard.writeText(url);
        say('link copied');
    } catch {
        show_link(url, 'Copy the link: opening it shows this frame, paused.');
        say('no clipboard: the link is under the screen');
    }
}

function show_link(url, note) {
    share_link.value = url;
    share_box.hidden = false;
    share_link.select();
    share_note.textContent = note;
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
    show_link(url, 'Copy the link: opening it shows this frame, paused.');
    try {
        await navigator.clipboard.writeText(url);
        share_note.textContent = 'Copied: opening it shows this frame, paused.';
        say('link copied');
    } catch {}
});
