// The keyboard: each key goes to the demo by its names (KeyboardEvent code and key), and the
// demo's one keyboard table turns it into the bytes DOS reads, as for the window's keys. The
// buttons type their bytes themselves, and a tap on the screen types the "Any key" one's.
import {toggle_fullscreen, view} from './view.js';

const typed = [];

export function type(...items) {
    typed.push(...items);
}

// What the program takes next, -1 when nothing is left.
export function next_typed() {
    if (!typed.length)
        return -1;
    return typed.shift();
}

// Alt+Enter is the page's (full screen). Meta, Ctrl and F12 (the window's screenshot key) keep
// their browser meanings; a key with Ctrl still reaches the demo (Ctrl-C and Ctrl-Break end the
// run, as on DOS).
function key_down(event) {
    const alt = event.altKey && !event.getModifierState('AltGraph');
    const ctrl = event.ctrlKey && !event.getModifierState('AltGraph');
    if (alt && event.key === 'Enter') {
        toggle_fullscreen();
        event.preventDefault();
    } else if (!event.metaKey) {
        type({code: event.code, key: event.key, alt, ctrl, repeat: event.repeat});
        if (!ctrl && event.code !== 'F12')
            event.preventDefault();
    }
}
addEventListener('keydown', event => {
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement)
        return; // typing a seed, choosing a look
    key_down(event);
});

for (const button of document.querySelectorAll('button[data-key]'))
    button.addEventListener('click', () => {
        type(Number(button.dataset.key));
        button.blur();
    });
const any_key = Number(document.getElementById('any-key').dataset.key);
// Paused, a click or tap asks how the pixel under it was drawn instead (inspector.js).
view.addEventListener('click', () => {
    if (!window.vuelo.paused || window.vuelo.done)
        type(any_key);
});
