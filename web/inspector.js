// The inspector: how a pixel of the frame shown was drawn, asked for by a click while paused or
// by window.vuelo.inspect(x, y), in a panel with its column from the side. A crosshair marks the
// pixel clicked, and while paused the panel follows it from frame to frame. The panel sits beside
// the screen where there is room for it, else under the controls, folded away with a click, so it
// never pushes them out of reach.
import {column_samples, eye_height, far_t, first_t, row_steps, screen_width,
        t_step} from './constants.js';
import {type} from './keys.js';
import {say} from './osd.js';
import {exact_pixel_at, hd_shown, place_of} from './screen.js';

const inspect_waiting = []; // the inspects asked for, in order, each answered in turn
const inspector = document.getElementById('inspector');
const summary = inspector.querySelector('summary');
const cross_section = document.getElementById('cross-section');
const crosshair = document.getElementById('crosshair');
const view = document.getElementById('view');
const screen_box = document.getElementById('screen-box');
const side_place = document.getElementById('inspector-place'); // under the controls

// The pixel clicked, followed while paused; and the frame whose record the panel shows.
let followed = null, told_frame = 0;

// The record of pixel (x, y) of the frame shown while paused, once the run has drawn that frame
// again keeping how each pixel was drawn; null when not paused. The program reads the pixel's
// place when it takes the request, as only then is the frame's width known.
export function inspect(x, y) {
    return new Promise(resolve => {
        inspect_waiting.push(resolve);
        type({control: 'inspect',
              get frame() { return Math.trunc(y) * screen_width + Math.trunc(x); }});
    });
}

// A click on the screen while paused asks for the pixel under it, which is then followed (while
// playing, keys.js types a key). In the hd view that is the exact frame's pixel there, the one the
// hd picture's point was drawn beside from the same state.
view.addEventListener('click', event => {
    if (!window.vuelo.paused || window.vuelo.done)
        return;
    const box = view.getBoundingClientRect();
    const pixel = exact_pixel_at((event.clientX - box.left) / box.width,
                                 (event.clientY - box.top) / box.height);
    if (!pixel) {
        say('the exact frame has no pixel here: the hd view widens past it');
        return;
    }
    followed = pixel;
    show_crosshair();
    inspect(pixel.x, pixel.y);
});

// The record asked for by the first inspect waiting, "" when none comes.
export function answer_inspect(text, heights) {
    const record = text === '' ? null : JSON.parse(text);
    if (record)
        show_record(record, heights);
    const resolve = inspect_waiting.shift();
    if (resolve)
        resolve(record);
}

// Another frame is shown: the record told of the one before. Paused, it stays, marked as such,
// until the record of the pixel followed in this frame replaces it.
export function frame_changed(paused) {
    if (followed && paused)
        inspector.classList.add('stale');
    else
        inspector.hidden = true;
}

// At each refresh: paused on another frame than the panel tells of, with nothing on its way, the
// panel follows the pixel to it.
export function follow_pixel() {
    const v = window.vuelo;
    if (followed && v.paused && !v.seeking && !v.done && v.frame !== told_frame &&
        inspect_waiting.length === 0)
        inspect(followed.x, followed.y).then(record => {
            if (!record)
                told_frame = 0; // not taken: asked again at a later refresh
        });
}

document.getElementById('inspector-close').addEventListener('click', () => {
    followed = null;
    inspector.hidden = true;
    show_crosshair();
});

// The crosshair over the pixel followed, wherever the view is on the page.
function show_crosshair() {
    crosshair.hidden = followed === null;
    if (!followed)
        return;
    const [fx, fy] = place_of(followed);
    crosshair.style.left = view.offsetLeft + fx * view.clientWidth + 'px';
    crosshair.style.top = view.offsetTop + fy * view.clientHeight + 'px';
}

// Beside the screen when the room beside it takes the panel, else under the controls.
const room_needed = 220;
function place_inspector() {
    const room = (screen_box.clientWidth - view.offsetWidth) / 2 - 16;
    const beside = room >= room_needed;
    if (beside && inspector.parentElement !== screen_box)
        screen_box.append(inspector);
    else if (!beside && inspector.parentElement !== side_place)
        side_place.append(inspector);
    inspector.classList.toggle('beside', beside);
    inspector.style.width = beside ? Math.min(room, 420) + 'px' : '';
    if (beside)
        inspector.open = true;
    show_crosshair();
}
new ResizeObserver(place_inspector).observe(view);
new ResizeObserver(place_inspector).observe(screen_box);

// The pixel's column from the side: t from first to far across, heights 0-255 up; the map under
// the column's ray at each sample, the ray of every tenth row step from the eye (at its height
// at t 0), the clicked row's ray brighter, and its hit where the map first rose above it.
function draw_cross_section(record, heights) {
    cross_section.hidden = record.drawn_by !== 'terrain' && record.drawn_by !== 'sky';
    if (cross_section.hidden)
        return;
    // Drawn at the size it is shown, so its lines and labels stay sharp however wide the panel.
    const ratio = devicePixelRatio || 1, w = cross_section.clientWidth || 480, h = w / 2;
    Object.assign(cross_section, {width: Math.round(w * ratio), height: Math.round(h * ratio)});
    const c = cross_section.getContext('2d');
    c.scale(ratio, ratio);
    const px = t => (t - first_t) / (far_t - first_t) * w, py = height => h - (height / 255) * h;
    const ray_height = (row, t) => eye_height + (row - eye_height) * t;
    c.clearRect(0, 0, w, h);
    c.fillStyle = '#3d6b3a';
    c.beginPath();
    c.moveTo(0, h);
    for (let step = 0; step < column_samples; ++step)
        c.lineTo(px(first_t + step * t_step), py(heights[step]));
    c.lineTo(w, h);
    c.fill();
    const ray = (row, colour, width) => {
        c.strokeStyle = colour;
        c.lineWidth = width;
        c.beginPath();
        c.moveTo(px(first_t), py(ray_height(row, first_t)));
        c.lineTo(px(far_t), py(ray_height(row, far_t)));
        c.stroke();
    };
    for (let row = 0; row < row_steps; row += 10)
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
    c.fillText(`t = ${first_t}`, 3, 12);
    c.fillText(`t = ${far_t}`, w - 30, 12);
    c.fillText(`row step ${record.row_step}`, 3, h - 4);
}

// A number as people read it: three significant digits, the exact double a hover (its title) or a
// click away.
function value_text(value) {
    const exact = String(value);
    return Number.isInteger(value) || typeof value !== 'number'
               ? {shown: exact, exact}
               : {shown: String(Number(value.toPrecision(3))), exact};
}

function show_record(record, heights) {
    const list = inspector.querySelector('dl');
    list.replaceChildren();
    for (const [name, value] of Object.entries(record)) {
        const term = document.createElement('dt'), text = document.createElement('dd');
        term.textContent = name.replace('_', ' ');
        const parts = (Array.isArray(value) ? value : [value]).map(value_text);
        text.textContent = parts.map(p => p.shown).join(', ');
        const exact = parts.map(p => p.exact).join(', ');
        if (exact !== text.textContent) {
            text.title = exact;
            text.classList.add('rounded');
            text.addEventListener('click', () => {
                text.textContent = text.textContent === exact ? parts.map(p => p.shown).join(', ')
                                                              : exact;
            });
        }
        list.append(term, text);
    }
    summary.textContent = `How pixel ${record.x}, ${record.y} of frame ${record.frame} was drawn` +
                          (hd_shown() ? ' in the exact frame, which the hd view is drawn ' +
                                                'beside from the same state'
                                              : '');
    told_frame = record.frame;
    inspector.classList.remove('stale');
    inspector.hidden = false;
    place_inspector();
    draw_cross_section(record, heights);
}
