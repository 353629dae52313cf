// The view: the screen as a person sees it, 4:3 and as large as the page allows, drawn in the
// look chosen (?look or the Look menu), and in full screen; or the hd view (?view=hd, the HD
// button, F4), the program's own picture at the canvas's size in device pixels, as wide as the
// room for it (the view widens sideways, never stretches).
import {hd_max_height, hd_max_width, hd_widest, known} from './constants.js';
import {looks} from './looks.js';
import {link_with, query} from './query.js';
import {paint_hd} from './screen.js';

export const view = document.getElementById('view');
const view_context = view.getContext('2d');

// On a narrow portrait screen the view takes the whole width; on a short landscape one the
// whole height, the controls beside it. The page is laid out while the program loads, before
// the frame's size is known: the 4:3 box its size is rounded from, 320 x 240, is its own.
const short_landscape = matchMedia('(orientation: landscape) and (max-height: 560px)');

export function fit_screen() {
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
    // The hd view takes the room's whole width (on a narrow portrait screen, 4:3 under it).
    const css_width = Math.floor(hd.on && height !== Infinity ? width : 320 * scale);
    const css_height = Math.floor(240 * scale);
    view.style.width = css_width + 'px';
    view.style.height = css_height + 'px';
    const ratio = devicePixelRatio || 1;
    let [w, h] = [Math.round(css_width * ratio), Math.round(css_height * ratio)];
    if (hd.on && known) {
        // Beyond the pixels the page can march at its refresh rate, fewer, scaled up.
        const over = Math.max(1, Math.sqrt(w * h / hd_most_pixels), w / hd_max_width,
                              h / hd_max_height);
        h = Math.max(1, Math.floor(h / over));
        w = Math.max(1, Math.min(Math.floor(w / over), hd_widest * h));
    }
    if (view.width !== w || view.height !== h)
        Object.assign(view, {width: w, height: h});
    drawn = false;
}

// How many pixels the hd view draws at the most, the march on one core: at 1920 x 1080 headless
// Chromium on the project's machine keeps the display's 60 pictures and the run's 70 frames a
// second, at 2560 x 1440 it falls to about 44 (tests/web/measure.mjs times it).
const hd_most_pixels = 1920 * 1080;

export const hd = {on: query.get('view') === 'hd'};
const hd_button = document.getElementById('hd');

// The size the program draws the hd view at, the canvas's; 0 x 0 in the exact view.
export function hd_size() {
    return hd.on ? [view.width, view.height] : [0, 0];
}

export function toggle_hd() {
    hd.on = !hd.on;
    history.replaceState(null, '', link_with('view', hd.on ? 'hd' : null));
    show_hd();
    fit_screen();
}
function show_hd() {
    hd_button.setAttribute('aria-pressed', String(hd.on));
    hd_button.classList.toggle('on', hd.on);
    look_menu.disabled = hd.on || !window.vuelo.running;
}
hd_button.addEventListener('click', event => {
    event.currentTarget.blur();
    toggle_hd();
});
addEventListener('resize', fit_screen);
document.addEventListener('fullscreenchange', fit_screen);
short_landscape.addEventListener('change', fit_screen);

let look = looks.has(query.get('look')) ? query.get('look') : 'sharp';
let drawn = false; // the view shows the frame on the screen canvas
let recording = null; // a recording's canvas and its context

// The screen canvas holds another frame, or the view must be drawn again.
export function invalidate() {
    drawn = false;
}

// A recording's canvas, drawn in the same look as the view; null when none is recorded.
export function draw_into(canvas) {
    recording = canvas && {canvas, context: canvas.getContext('2d')};
}

// Nothing is drawn before the program is loaded: until then there is no frame.
// In the hd view the look is the program's own, and a recording is of the picture shown.
export function draw_view() {
    if (drawn || !known)
        return;
    if (!hd.on)
        looks.get(look)(view_context, view.width, view.height);
    else if (!paint_hd(view_context))
        return; // the picture at the canvas's new size is still to come
    if (recording && hd.on)
        recording.context.drawImage(view, 0, 0, recording.canvas.width, recording.canvas.height);
    else if (recording)
        looks.get(look)(recording.context, recording.canvas.width, recording.canvas.height);
    drawn = true;
    ++window.vuelo.pictures;
}

export function current_look() {
    return look;
}

// The next look, around (F9).
export function next_look() {
    const names = [...looks.keys()];
    set_look(names[(names.indexOf(look) + 1) % names.length]);
    return look;
}
function set_look(name) {
    look = look_menu.value = name;
    history.replaceState(null, '', link_with('look', look === 'sharp' ? null : look));
    drawn = false;
}

const look_menu = document.getElementById('look');
look_menu.value = look;
look_menu.addEventListener('change', () => {
    set_look(look_menu.value);
    look_menu.blur();
});
// Once the program runs: the hd view within the limits it states, and the Look menu of no use
// in it.
export function enable_view() {
    show_hd();
    fit_screen();
}

export function toggle_fullscreen() {
    if (document.fullscreenElement)
        document.exitFullscreen();
    else
        document.getElementById('screen-box').requestFullscreen();
}
document.getElementById('fullscreen').addEventListener('click', event => {
    event.currentTarget.blur();
    toggle_fullscreen();
});
