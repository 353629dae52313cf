// What a person reads under the screen: where the run is (the frame number only where it is
// what there is to see, a run on virtual time), how it ended, what went wrong, and the console.
import {scene} from './modes.js';
import {query} from './query.js';
import {seek} from './time_controls.js';

export const console_box = document.getElementById('console');
const message_box = document.getElementById('message'); // over the screen while a key is awaited
const message_text = message_box.querySelector('pre');
const status_line = document.getElementById('status');
const error_line = document.getElementById('error');

// Before the run: what is loading, or why nothing loads; then whether the demo waits for a key,
// and whether it ever did.
export const progress = {loading: 'Loading…', waiting: false, waited: false};
let demo_console = '';

// One visible line that says what went wrong; the run's own output stays in the console box.
// A query can hold anything: controls and direction overrides are shown as escapes, so the line
// reads as what was given, and a very long line is cut.
export function show_error(text) {
    const shown = text.replace(/[\p{Cc}\p{Cf}]/gu,
                               c => `\\u{${c.codePointAt(0).toString(16).toUpperCase()}}`);
    error_line.textContent = shown.length > 300 ? shown.slice(0, 300) + '…' : shown;
    error_line.hidden = false;
}

// A run that failed says why in its one line: the program's last line on standard error, or what
// stopped it.
function status_text() {
    const v = window.vuelo;
    if (v.failure)
        return v.failure;
    if (v.done && scene.number === 0 && !progress.waited)
        return v.status === 0 ? '' : 'Nothing ran.'; // the text shown, or the line saying why
    const last_error = v.errors.trim().split('\n').pop().replace(/^vuelo: /, '');
    if (v.done && v.status !== 0 && last_error)
        return `The run ended with status ${v.status}: ${last_error}.`;
    if (v.done)
        return v.status === 0 ? `The run is over (${v.frames} frames).`
                              : `The run ended with status ${v.status}.`;
    if (progress.loading)
        return progress.loading;
    if (progress.waiting)
        return 'Press a key.';
    if (seek.target)
        return `Going to frame ${seek.target}: ${Math.floor(100 * seek.done)}%`;
    if (query.has('headless'))
        return `Computing frame ${v.frames} on virtual time…`;
    if (scene.number === 1)
        return `The flight, shading mode ${scene.mode}. Esc starts the wave.`;
    if (scene.number === 2)
        return 'The wave. Any key ends it.';
    return 'Starting…';
}

export function show_status() {
    const text = status_text();
    if (status_line.textContent !== text)
        status_line.textContent = text;
}

export function console_text(text) {
    console_box.textContent += text;
    demo_console += text;
}

// The demo's console text since the last wait shows over the screen until a key answers.
export function waiting_for_key(on) {
    progress.waiting = on;
    progress.waited = true;
    message_text.textContent = demo_console.trim();
    message_box.hidden = !on || !message_text.textContent;
    if (!on)
        demo_console = '';
    show_status();
}
