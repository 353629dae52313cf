// The page around the demo: the query is its command line, the canvas its screen, the page's keys
// and buttons its keyboard. `vuelo_page` is what the page's host (host_web.cpp) calls;
// `window.vuelo` is the run as seen from outside (frames shown, and at the end status, console
// and dumped frames).
(() => {
'use strict';

const query = new URLSearchParams(location.search);

window.vuelo = {frames: 0, done: false, status: undefined, console: '', errors: '', dumps: {}};

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const console_box = document.getElementById('console');
const status_line = document.getElementById('status');

// ---- The query as the command line: ?keys=amp@0,esc@300&frames=400 is --keys=... --frames=...
// `seed` picks the data set instead, made in the page as vuelo-data makes it (default 1, the
// build's default set) in /data, where the demo reads it unless `data` says otherwise.
function command_line() {
    const args = query.has('data') ? [] : ['--data=/data'];
    for (const [name, value] of query) {
        if (name === 'seed')
            continue;
        args.push(value === '' ? '--' + name : '--' + name + '=' + value);
    }
    return args;
}

// ---- The screen: 320 x 200 shown at 4:3, as large as the page (or the full screen) allows.
function fit_screen() {
    const box = document.getElementById('screen-box');
    const full = document.fullscreenElement === box;
    const reserved = full ? 0 : document.getElementById('controls').offsetHeight +
                                    status_line.offsetHeight + 16;
    const width = full ? window.innerWidth : document.documentElement.clientWidth;
    const height = Math.max(120, window.innerHeight - reserved);
    const scale = Math.min(width / 320, height / 240);
    canvas.style.width = Math.floor(320 * scale) + 'px';
    canvas.style.height = Math.floor(240 * scale) + 'px';
}
window.addEventListener('resize', fit_screen);
document.addEventListener('fullscreenchange', fit_screen);
fit_screen();

// ---- The keyboard: each key goes to the demo by its names (KeyboardEvent code and key), and
// the demo's one keyboard table turns it into the bytes DOS reads, as for the window's keys.
// The buttons type their bytes themselves.
const typed = [];

function type(...items) {
    typed.push(...items);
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
        type({code: event.code, key: event.key, alt, ctrl});
        if (!ctrl && event.code !== 'F12')
            event.preventDefault();
    }
}
window.addEventListener('keydown', event => {
    if (event.target instanceof HTMLInputElement)
        return; // typing a seed
    key_down(event);
});

// ---- The buttons under the screen.
for (const button of document.querySelectorAll('button[data-key]'))
    button.addEventListener('click', () => {
        type(Number(button.dataset.key));
        button.blur();
    });

function toggle_fullscreen() {
    if (document.fullscreenElement)
        document.exitFullscreen();
    else
        document.getElementById('screen-box').requestFullscreen();
}
document.getElementById('fullscreen').addEventListener('click', event => {
    event.currentTarget.blur();
    toggle_fullscreen();
});

function save(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function frame_name() {
    return 'vuelo-' + String(window.vuelo.frames).padStart(6, '0');
}

// The canvas holds the screen at 320 x 200, each pixel its exact colour.
document.getElementById('screenshot').addEventListener('click', event => {
    event.currentTarget.blur();
    canvas.toBlob(blob => save(blob, frame_name() + '.png'), 'image/png');
});

let recorder = null;
document.getElementById('record').addEventListener('click', event => {
    const button = event.currentTarget;
    button.blur();
    if (recorder) {
        recorder.stop();
        return;
    }
    const chunks = [];
    const name = frame_name() + '.webm';
    recorder = new MediaRecorder(canvas.captureStream(), {mimeType: 'video/webm'});
    recorder.ondataavailable = e => chunks.push(e.data);
    recorder.onstop = () => {
        save(new Blob(chunks, {type: 'video/webm'}), name);
        recorder = null;
        button.textContent = 'Record';
        button.classList.remove('on');
    };
    recorder.start();
    button.textContent = 'Stop recording';
    button.classList.add('on');
});

// A new seed is a new link: the other options stay.
const seed_field = document.getElementById('seed');
seed_field.value = query.get('seed') ?? '1';
document.getElementById('seed-form').addEventListener('submit', event => {
    event.preventDefault();
    const next = new URLSearchParams(location.search);
    next.set('seed', seed_field.value.trim());
    location.search = next.toString();
});

// ---- What the host calls.
const stdout = [], stderr = [];
const decoder = new TextDecoder();
let waiting = false;

function show_status() {
    if (window.vuelo.done)
        status_line.textContent =
            `Ended after frame ${window.vuelo.frames}, status ${window.vuelo.status}.`;
    else if (waiting)
        status_line.textContent = 'Press a key.';
    else
        status_line.textContent = `Frame ${window.vuelo.frames}` +
                                  (query.has('headless') ? ' (headless: virtual time)' : '');
}

const vuelo_page = {
    draw(heap, pointer) {
        context.putImageData(
            new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 320 * 200 * 4), 320, 200),
            0, 0);
    },
    frame(number) {
        window.vuelo.frames = number;
    },
    console(text) {
        console_box.textContent += text;
    },
    waiting_for_key(on) {
        waiting = on;
        show_status();
    },
    resume(wake, value, exit_status) {
        try {
            wake(value);
        } catch (error) {
            if (!(error instanceof exit_status))
                throw error;
        }
    },
    typed() {
        return typed.length ? typed.shift() : -1;
    },
    dump(frame, pixels, dac) {
        const bytes = new Uint8Array(64000 + 768);
        bytes.set(pixels);
        bytes.set(dac, 64000);
        window.vuelo.dumps[frame] = bytes;
    },
};
window.vuelo_page = vuelo_page;

function status_loop() {
    show_status();
    if (!window.vuelo.done)
        requestAnimationFrame(status_loop);
}

function finish(status) {
    if (window.vuelo.done)
        return;
    Object.assign(window.vuelo, {
        status,
        console: decoder.decode(new Uint8Array(stdout)),
        errors: decoder.decode(new Uint8Array(stderr)),
        seconds: (performance.now() - window.vuelo.started) / 1000,
        done: true,
    });
    show_status();
}

// Standard output and error byte for byte, as the desktop program writes them.
function output(bytes, echo) {
    const pending = [];
    return byte => {
        if (byte === null)
            return;
        bytes.push(byte);
        pending.push(byte);
        if (byte === 10)
            echo(decoder.decode(new Uint8Array(pending.splice(0))));
    };
}

// The compiled program's settings: emscripten's vuelo.js, loaded after this script, reads them.
window.Module = {
    preRun: [() => {
        Module.FS.init(() => null, output(stdout, text => console.log(text)), output(stderr, text => {
            console.error(text);
            console_box.textContent += text;
        }));
    }],
    onRuntimeInitialized() {
        const made = Module.ccall('vuelo_make_data_set', 'number', ['string', 'string'],
                                  [query.get('seed') ?? '1', '/data']);
        window.vuelo.started = performance.now();
        if (made !== 0) {
            finish(made);
            return;
        }
        requestAnimationFrame(status_loop);
        // callMain returns when main first waits for the browser; the program then goes on from
        // browser callbacks, and its return from main ends it as exit() would.
        Module.callMain(command_line());
        if (Asyncify.currData)
            Asyncify.whenDone().then(status => Module._exit(status)).catch(error => {
                if (!(error instanceof ExitStatus))
                    throw error;
            });
    },
    onExit: finish,
    onAbort(what) {
        console_box.textContent += `vuelo: stopped: ${what}\n`;
        finish(1);
    },
};
})();
