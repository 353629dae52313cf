// The page around the demo: the query is its command line, the canvas its screen, the page's keys
// and buttons its keyboard. `vuelo_page` is what the page's host (host_web.cpp) calls;
// `window.vuelo` is the run as seen from outside (frames shown, scenes begun, and at the end
// status, console and dumped frames) and its time controls: pause(), play(), step(n), seek(frame),
// the frame shown (`frame`, `paused`), screen(), that frame as --dump-raw writes it, and
// inspect(x, y), how its pixel (x, y) was drawn.
(() => {
'use strict';

const query = new URLSearchParams(location.search);

window.vuelo = {frames: 0, frame: 0, paused: false, fast: false, scene: 0, done: false,
                status: undefined, console: '', errors: '', dumps: {}};

const screen = document.getElementById('screen'); // the 320 x 200 frame, each pixel exact
const screen_context = screen.getContext('2d');
const view = document.getElementById('view');     // what a person sees, in the chosen look
const view_context = view.getContext('2d');
const console_box = document.getElementById('console');
const message_box = document.getElementById('message'); // over the screen while a key is awaited
const message_text = message_box.querySelector('pre');
const status_line = document.getElementById('status');
const time_line = document.getElementById('time'); // the frame shown, and whether it is paused
const error_line = document.getElementById('error');

// One visible line that says what went wrong; the run's own output stays in the console box.
// A query can hold anything: controls and direction overrides are shown as escapes, so the line
// reads as what was given, and a very long line is cut.
function show_error(text) {
    const shown = text.replace(/[\p{Cc}\p{Cf}]/gu,
                               c => `\\u{${c.codePointAt(0).toString(16).toUpperCase()}}`);
    error_line.textContent = shown.length > 300 ? shown.slice(0, 300) + '…' : shown;
    error_line.hidden = false;
}

// ---- The query as the command line: ?keys=amp@0,esc@300&frames=400 is --keys=... --frames=...
// The page takes two names itself: `seed` picks the data set, made in the page as vuelo-data
// makes it (default 1, the build's default set) in /data, where the demo reads it unless `data`
// says otherwise; `look` picks how the screen is drawn.
const page_names = ['seed', 'look'];

function command_line() {
    const args = query.has('data') ? [] : ['--data=/data'];
    for (const [name, value] of query) {
        if (page_names.includes(name))
            continue;
        args.push(value === '' ? '--' + name : '--' + name + '=' + value);
    }
    return args;
}

// Each name at most once, as the page's own names must be and the desktop's mostly are; the
// program checks the rest as the desktop does. A command line cannot hold a NUL.
function query_error() {
    for (const [name, value] of query)
        if ((name + value).includes('\0'))
            return 'a query cannot hold a NUL character (%00)';
    for (const name of new Set(query.keys()))
        if (query.getAll(name).length > 1)
            return `${name} is given ${query.getAll(name).length} times; give it once`;
    if (query.has('look') && !(query.get('look') in looks))
        return `look=${query.get('look')} is not a look: choose ${Object.keys(looks).join(', ')}`;
    return '';
}

// ---- Looks: how the 320 x 200 frame becomes the screen on the page, at 4:3. `sharp` scales by
// whole numbers with no blending, then smoothly the rest of the way, so every row of the frame
// is equally thick; `pixels` scales nearest-neighbour all the way; `crt` adds scanlines and an
// aperture-grille mask over `sharp`.
const whole = document.createElement('canvas');
const whole_context = whole.getContext('2d');

function whole_scaled(width, height) {
    const w = 320 * Math.max(1, Math.floor(width / 320));
    const h = 200 * Math.max(1, Math.floor(height / 200));
    if (whole.width !== w || whole.height !== h)
        Object.assign(whole, {width: w, height: h});
    whole_context.imageSmoothingEnabled = false;
    whole_context.drawImage(screen, 0, 0, w, h);
    return whole;
}

// Darkens each frame row towards its edges and tints device columns red, green and blue in
// turn; multiplied over the picture, then some of the picture is added back as glow.
const crt_overlays = new Map();
function crt_overlay(width, height) {
    const key = width + 'x' + height;
    if (crt_overlays.has(key))
        return crt_overlays.get(key);
    const overlay = new OffscreenCanvas(width, height);
    const context = overlay.getContext('2d');
    const image = context.createImageData(width, height);
    const tint = [[1, 0.72, 0.72], [0.72, 1, 0.72], [0.72, 0.72, 1]];
    for (let y = 0; y < height; ++y) {
        const phase = ((y + 0.5) * 200 / height) % 1;
        const scan = 0.45 + 0.55 * Math.sin(Math.PI * phase) ** 0.6;
        for (let x = 0; x < width; ++x) {
            const i = 4 * (y * width + x), t = tint[x % 3];
            image.data[i] = 255 * scan * t[0];
            image.data[i + 1] = 255 * scan * t[1];
            image.data[i + 2] = 255 * scan * t[2];
            image.data[i + 3] = 255;
        }
    }
    context.putImageData(image, 0, 0);
    crt_overlays.clear();
    crt_overlays.set(key, overlay);
    return overlay;
}

const looks = {
    sharp(context, width, height) {
        context.imageSmoothingEnabled = true;
        context.imageSmoothingQuality = 'low';
        context.drawImage(whole_scaled(width, height), 0, 0, width, height);
    },
    pixels(context, width, height) {
        context.imageSmoothingEnabled = false;
        context.drawImage(screen, 0, 0, width, height);
    },
    crt(context, width, height) {
        looks.sharp(context, width, height);
        context.globalCompositeOperation = 'multiply';
        context.drawImage(crt_overlay(width, height), 0, 0);
        context.globalCompositeOperation = 'lighter';
        context.globalAlpha = 0.22;
        context.drawImage(whole, 0, 0, width, height);
        context.globalAlpha = 1;
        context.globalCompositeOperation = 'source-over';
    },
};
let look = looks[query.get('look')] ? query.get('look') : 'sharp';

// ---- The screen: 4:3, as large as the page allows. On a narrow portrait screen it takes the
// whole width; on a short landscape one the whole height, the controls beside it.
const short_landscape = matchMedia('(orientation: landscape) and (max-height: 560px)');

function fit_screen() {
    const full = document.fullscreenElement !== null;
    const page_width = document.documentElement.clientWidth;
    let width = page_width, height;
    if (full) {
        width = innerWidth;
        height = innerHeight;
    } else if (short_landscape.matches) {
        width = page_width - 240;
        height = innerHeight;
    } else if (page_width <= 640) {
        height = Infinity;
    } else {
        const above = document.getElementById('top').offsetHeight;
        const below = document.getElementById('status-line').offsetHeight +
                      document.getElementById('controls').offsetHeight;
        height = Math.max(240, innerHeight - above - below - 24);
    }
    const scale = Math.min(width / 320, height / 240);
    const css_width = Math.floor(320 * scale), css_height = Math.floor(240 * scale);
    view.style.width = css_width + 'px';
    view.style.height = css_height + 'px';
    const ratio = devicePixelRatio || 1;
    view.width = Math.round(css_width * ratio);
    view.height = Math.round(css_height * ratio);
    drawn = false;
}
addEventListener('resize', fit_screen);
document.addEventListener('fullscreenchange', fit_screen);
short_landscape.addEventListener('change', fit_screen);

let drawn = false; // the view shows the frame on the screen canvas
function draw_view() {
    if (drawn)
        return;
    looks[look](view_context, view.width, view.height);
    if (recording)
        looks[look](recording.context, recording.canvas.width, recording.canvas.height);
    drawn = true;
}

const look_menu = document.getElementById('look');
look_menu.value = look;
look_menu.addEventListener('change', () => {
    look = look_menu.value;
    const next = new URLSearchParams(location.search);
    if (look === 'sharp')
        next.delete('look');
    else
        next.set('look', look);
    history.replaceState(null, '', '?' + next.toString().replace(/=(?=&|$)/g, ''));
    look_menu.blur();
    drawn = false;
});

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

// ---- The buttons beside the screen, and the screen itself: a tap types the "Any key" one's.
for (const button of document.querySelectorAll('button[data-key]'))
    button.addEventListener('click', () => {
        type(Number(button.dataset.key));
        button.blur();
    });
const any_key = Number(document.getElementById('any-key').dataset.key);
// Paused, a click or tap asks how the pixel under it was drawn instead.
view.addEventListener('click', event => {
    if (!window.vuelo.paused || window.vuelo.done) {
        type(any_key);
        return;
    }
    const box = view.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) / box.width * 320);
    const y = Math.floor((event.clientY - box.top) / box.height * 200);
    if (x >= 0 && x < 320 && y >= 0 && y < 200)
        window.vuelo.inspect(x, y);
});

// The flight's shading mode as the keys the demo was given set it (it starts in 3, and a mode
// key selects its mode at once); in the wave no mode is in force.
const scene = {number: 0, mode: 3};
const mode_buttons = [...document.querySelectorAll('button.mode')];
const key_buttons = [...document.querySelectorAll('button[data-key]:not(.mode)')];

// Once the run is over, no key does anything.
function show_mode() {
    const over = window.vuelo.done;
    for (const button of mode_buttons) {
        const on = !over && scene.number === 1 && Number(button.dataset.mode) === scene.mode;
        button.setAttribute('aria-pressed', String(on));
        button.disabled = scene.number > 1 || over;
    }
    for (const button of key_buttons)
        button.disabled = over;
}
show_mode();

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

// The screenshot is the frame at 320 x 200, each pixel its exact colour.
document.getElementById('screenshot').addEventListener('click', event => {
    event.currentTarget.blur();
    screen.toBlob(blob => save(blob, frame_name() + '.png'), 'image/png');
});

// Recordings are 960 x 720, 4:3 as the screen was, in the look shown, in the first of these
// types the browser can write.
const video_types = [['video/webm;codecs=vp9', '.webm'], ['video/webm', '.webm'],
                     ['video/mp4', '.mp4']];
const video_type = typeof MediaRecorder === 'undefined'
                       ? undefined
                       : video_types.find(([type]) => MediaRecorder.isTypeSupported(type));
const record_button = document.getElementById('record');
let recording = null;
record_button.addEventListener('click', () => {
    record_button.blur();
    if (!video_type) {
        show_error('This browser cannot record video: it writes neither WebM nor MP4.');
        return;
    }
    if (recording) {
        recording.recorder.stop();
        return;
    }
    const canvas = Object.assign(document.createElement('canvas'), {width: 960, height: 720});
    const recorder = new MediaRecorder(canvas.captureStream(), {mimeType: video_type[0]});
    const chunks = [], name = frame_name() + video_type[1];
    recording = {canvas, context: canvas.getContext('2d'), recorder};
    drawn = false;
    draw_view();
    recorder.ondataavailable = e => chunks.push(e.data);
    recorder.onstop = () => {
        save(new Blob(chunks, {type: video_type[0].split(';')[0]}), name);
        recording = null;
        record_button.textContent = 'Record';
        record_button.classList.remove('on');
        record_button.removeAttribute('aria-pressed');
    };
    recorder.start();
    record_button.textContent = 'Stop recording';
    record_button.classList.add('on');
    record_button.setAttribute('aria-pressed', 'true');
});

// ---- Time: the buttons of the keys the program takes as its time controls (F5, F8, Home,
// Page Up, Left, Right, Page Down), and the same from outside. A step or a seek pauses.
Object.assign(window.vuelo, {
    pause: () => type({control: 'pause'}),
    play: () => type({control: 'play'}),
    step: (n = 1) => type({control: 'step', frame: Math.trunc(n)}),
    seek: frame => type({control: 'seek', frame: Math.trunc(frame)}),
    screen: () => shown_bytes && shown_bytes.slice(),
    // The record of pixel (x, y) of the frame shown while paused, once the run has drawn that
    // frame again keeping how each pixel was drawn; null when not paused.
    inspect: (x, y) => new Promise(resolve => {
        inspect_waiting.push(resolve);
        type({control: 'inspect', frame: Math.trunc(y) * 320 + Math.trunc(x)});
    }),
});
const inspect_waiting = []; // the inspects asked for, in order, each answered in turn
const inspector = document.getElementById('inspector');

const cross_section = document.getElementById('cross-section');

// The pixel's column from the side: t from 1 to 2 across, heights 0-255 up; the map under the
// column's ray at each sample, the ray of every tenth row step from the eye (height 175 at t 0),
// the clicked row's ray brighter, and its hit where the map first rose above it.
function draw_cross_section(record, heights) {
    cross_section.hidden = record.drawn_by !== 'terrain' && record.drawn_by !== 'sky';
    if (cross_section.hidden)
        return;
    const c = cross_section.getContext('2d'), w = cross_section.width, h = cross_section.height;
    const px = t => (t - 1) * w, py = height => h - (height / 255) * h;
    c.clearRect(0, 0, w, h);
    c.fillStyle = '#3d6b3a';
    c.beginPath();
    c.moveTo(0, h);
    heights.forEach((g, step) => c.lineTo(px(1 + step * 0.005), py(g)));
    c.lineTo(w, h);
    c.fill();
    const ray = (row, colour, width) => {
        c.strokeStyle = colour;
        c.lineWidth = width;
        c.beginPath();
        c.moveTo(px(1), py(175 + (row - 175)));
        c.lineTo(px(2), py(175 + (row - 175) * 2));
        c.stroke();
    };
    for (let row = 0; row <= 200; row += 10)
        ray(row, 'rgba(200, 210, 255, 0.25)', 1);
    ray(record.row_step, '#ffd75e', 2);
    if (record.drawn_by === 'terrain') {
        c.fillStyle = '#ff5e5e';
        c.beginPath();
        c.arc(px(record.t), py(record.ray_height), 4, 0, 2 * Math.PI);
        c.fill();
    }
    c.fillStyle = '#9aa6bd';
    c.font = '11px sans-serif';
    c.fillText('t = 1', 3, 12);
    c.fillText('t = 2', w - 30, 12);
    c.fillText(`row step ${record.row_step}`, 3, h - 4);
}

function show_record(record, heights) {
    draw_cross_section(record, heights);
    const list = inspector.querySelector('dl');
    list.replaceChildren();
    for (const [name, value] of Object.entries(record)) {
        const term = document.createElement('dt'), text = document.createElement('dd');
        term.textContent = name.replace('_', ' ');
        text.textContent = Array.isArray(value) ? value.join(', ') : String(value);
        list.append(term, text);
    }
    inspector.hidden = false;
}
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

function show_time() {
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

// The shading mode at the frame shown, from the keys logged before it: after a jump the page
// has not seen the keys typed on the way.
const mode_keys = {0xFA: 1, 0x26: 2, 0xA8: 3};
function mode_at(frame) {
    let mode = 3;
    for (const item of key_log().split(',')) {
        const [byte, after] = item.split('@').map(Number);
        if (after < frame && byte in mode_keys)
            mode = mode_keys[byte];
    }
    return mode;
}

// Called directly: the program is suspended meanwhile, and ccall would make it a promise.
function key_log() {
    return Module.UTF8ToString(Module._vuelo_key_log());
}

// Share: a link to the frame shown, with the seed and every key the run was given, so the page
// it opens runs to that frame and shows it paused.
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

// A new seed is a new link: the other options stay.
const seed_field = document.getElementById('seed');
seed_field.value = query.get('seed') ?? '1';
document.getElementById('seed-form').addEventListener('submit', event => {
    event.preventDefault();
    const next = new URLSearchParams(location.search);
    next.set('seed', seed_field.value.trim());
    location.search = next.toString();
});

document.getElementById('fly-again').addEventListener('click', () => location.reload());

// ---- What a person reads under the screen: where the run is, the frame number only where it
// is what there is to see (a run on virtual time), and how it ended.
const stdout = [], stderr = [];
const decoder = new TextDecoder();
let waiting = false, waited = false, loading = 'Loading…', demo_console = '';
let shown_bytes; // the frame shown as video memory and the DAC

function status_text() {
    const v = window.vuelo;
    if (v.done && scene.number === 0 && !waited)
        return v.status === 0 ? '' : 'Nothing ran.'; // the text shown, or the line saying why
    if (v.done)
        return v.status === 0 ? `The run is over (${v.frames} frames).`
                              : `The run ended with status ${v.status}.`;
    if (loading)
        return loading;
    if (waiting)
        return 'Press a key.';
    if (query.has('headless'))
        return `Computing frame ${v.frames} on virtual time…`;
    if (scene.number === 1)
        return `The flight, shading mode ${scene.mode}. Esc starts the wave.`;
    if (scene.number === 2)
        return 'The wave. Any key ends it.';
    return 'Starting…';
}

function show_status() {
    const text = status_text();
    if (status_line.textContent !== text)
        status_line.textContent = text;
}

const vuelo_page = {
    draw(heap, pointer, vga, dac) {
        screen_context.putImageData(
            new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 320 * 200 * 4), 320, 200),
            0, 0);
        shown_bytes ??= new Uint8Array(64000 + 768);
        shown_bytes.set(heap.subarray(vga, vga + 64000));
        shown_bytes.set(heap.subarray(dac, dac + 768), 64000);
        drawn = false;
    },
    // The record asked for by the first inspect waiting, "" when none comes.
    inspected(text, heights) {
        const record = text === '' ? null : JSON.parse(text);
        if (record)
            show_record(record, heights);
        const resolve = inspect_waiting.shift();
        if (resolve)
            resolve(record);
    },
    // Where the run is; a frame that does not follow the last one was reached by going back or on.
    time(frame, scenes, paused, fast) {
        const v = window.vuelo, jumped = frame !== v.frame + 1 && frame !== v.frame;
        if (frame !== v.frame)
            inspector.hidden = true; // it told of another frame
        Object.assign(v, {frame, paused: Boolean(paused), fast: Boolean(fast)});
        if (scenes !== scene.number || jumped) {
            v.scene = scene.number = scenes;
            if (scene.number === 1)
                scene.mode = mode_at(frame);
            show_mode();
        }
        show_time();
    },
    frame(number) {
        window.vuelo.frames = number;
    },
    mode_set() {
        window.vuelo.scene = ++scene.number;
        show_mode();
    },
    console(text) {
        console_box.textContent += text;
        demo_console += text;
    },
    // The demo's console text since the last wait shows over the screen until a key answers.
    waiting_for_key(on) {
        waiting = on;
        waited = true;
        message_text.textContent = demo_console.trim();
        message_box.hidden = !on || !message_text.textContent;
        if (!on)
            demo_console = '';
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
        if (!typed.length)
            return -1;
        return typed.shift();
    },
    key_typed(byte) {
        if (scene.number === 1 && byte in mode_keys) {
            scene.mode = mode_keys[byte];
            show_mode();
            show_status();
        }
    },
    dump(frame, pixels, dac) {
        const bytes = new Uint8Array(64000 + 768);
        bytes.set(pixels);
        bytes.set(dac, 64000);
        window.vuelo.dumps[frame] = bytes;
    },
};
window.vuelo_page = vuelo_page;

function refresh() {
    show_status();
    show_time();
    draw_view();
    requestAnimationFrame(refresh);
}

// Where nothing was shown and nothing will be, the screen and what acts on it go.
function hide_screen() {
    document.getElementById('screen-box').hidden = true;
    for (const id of ['fullscreen', 'screenshot', 'record'])
        document.getElementById(id).disabled = true;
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
    // A run that showed something can run again. One refused before it started (status 2) says
    // why in one line where the screen was; --help and --version print their text there.
    const errors = window.vuelo.errors.trim();
    if (scene.number > 0) {
        document.getElementById('again').hidden = false;
    } else if (!waited) {
        hide_screen();
        if (status === 2 && errors) {
            show_error(errors.split('\n')[0]);
            if (!errors.includes('\n'))
                console_box.textContent = '';
        }
        if (query.has('help') || query.has('version'))
            console_box.textContent = window.vuelo.console;
    }
    show_mode();
    show_status();
    drawn = false;
    draw_view();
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

// The compiled program's settings: emscripten's vuelo.js, loaded below, reads them.
window.Module = {
    preRun: [() => {
        Module.FS.init(() => null, output(stdout, text => console.log(text)), output(stderr, text => {
            console.error(text);
            console_box.textContent += text;
        }));
    }],
    onRuntimeInitialized() {
        window.vuelo.started = performance.now();
        const wrong = query_error();
        if (wrong) {
            stderr.push(...new TextEncoder().encode(`vuelo: ${wrong}\n`));
            finish(2);
            return;
        }
        const made = Module.ccall('vuelo_make_data_set', 'number', ['string', 'string'],
                                  [query.get('seed') ?? '1', '/data']);
        if (made !== 0) {
            finish(made);
            return;
        }
        loading = '';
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
        show_error(typeof what === 'string' ? `vuelo stopped: ${what}`
                                            : 'The program (vuelo.wasm) could not be loaded.');
        finish(1);
    },
};

fit_screen();
requestAnimationFrame(refresh);
function not_loaded(why) {
    show_error(why);
    loading = 'Not loaded.';
    hide_screen();
}
// Opened from disk, the browser lets the page fetch nothing: the program cannot load.
if (location.protocol === 'file:') {
    not_loaded('Opened from disk, the page cannot load the program: serve it with ' +
               '`scripts/web --serve` and open http://127.0.0.1:8070/.');
} else {
    const script = document.createElement('script');
    script.src = 'vuelo.js';
    script.onerror = () => not_loaded('The program (vuelo.js) could not be loaded: is the page ' +
                                      'served whole?');
    document.body.append(script);
}
})();
