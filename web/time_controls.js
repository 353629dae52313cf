// Time: the buttons of the keys the program takes as its time controls (F5, F8, Home, Page Up,
// Left, Right, Page Down), the same from outside as window.vuelo's, the frame shown, and a long
// seek's progress with its Stop button.
import {inspect} from './inspector.js';
import {type} from './keys.js';
import {query} from './query.js';
import {shown_screen} from './screen.js';

// window.vuelo's controls. A step or a seek pauses; stop ends a seek on the frame it has reached.
export const controls = {
    pause: () => type({control: 'pause'}),
    play: () => type({control: 'play'}),
    step: (n = 1) => type({control: 'step', frame: Math.trunc(n)}),
    seek: frame => type({control: 'seek', frame: Math.trunc(frame)}),
    stop: () => type({control: 'stop'}),
    screen: shown_screen,
    inspect,
};

const time_line = document.getElementById('time'); // the frame shown, and whether it is paused
const time_buttons = [...document.querySelectorAll('#time-controls button')];
for (const button of time_buttons)
    button.addEventListener('click', () => {
        button.blur();
        if (button.dataset.code)
            type({code: button.dataset.code, key: button.dataset.code, alt: false, ctrl: false,
                  repeat: false});
    });
const pause_button = document.getElementById('pause');
const fast_button = document.getElementById('fast');

// A seek longer than a slice of the program's: where it goes (0: none under way) and how much of
// the way it has come, shown in the status line and on a bar beside the Stop button.
export const seek = {target: 0, done: 0};
const seek_box = document.getElementById('seek');
const seek_bar = document.getElementById('seek-progress');
document.getElementById('stop').addEventListener('click', event => {
    event.currentTarget.blur();
    controls.stop();
});

export function show_seek(target, done) {
    Object.assign(seek, {target, done});
    window.vuelo.seeking = target;
    seek_bar.value = done;
    seek_box.hidden = target === 0;
}

export function show_time() {
    const v = window.vuelo;
    const text = v.frame > 0 && !query.has('headless')
                     ? `frame ${v.frame}${v.paused ? ' · paused' : ''}${v.fast ? ' · fast' : ''}`
                     : '';
    if (time_line.textContent !== text)
        time_line.textContent = text;
    time_line.classList.toggle('paused', v.paused);
    pause_button.textContent = v.paused ? 'Play' : 'Pause';
    pause_button.setAttribute('aria-pressed', String(v.paused));
    fast_button.setAttribute('aria-pressed', String(v.fast));
    for (const button of time_buttons)
        button.disabled = v.done || v.frame === 0 || query.has('headless');
}
