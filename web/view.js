// The view: the screen as a person sees it, 4:3 and as large as the page allows, drawn in the
// look chosen (?look or the Look menu), and in full screen.
import {known} from './constants.js';
import {looks} from './looks.js';
import {link_with, query} from './query.js';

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
export function draw_view() {
    if (drawn || !known)
        return;
    looks.get(look)(view_context, view.width, view.height);
    if (recording)
        looks.get(look)(recording.context, recording.canvas.width, recording.canvas.height);
    drawn = true;
}

const look_menu = document.getElementById('look');
look_menu.value = look;
look_menu.addEventListener('change', () => {
    look = look_menu.value;
    history.replaceState(null, '', link_with('look', look === 'sharp' ? null : look));
    look_menu.blur();
    drawn = false;
});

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
