// The inspector: how a pixel of the frame shown was drawn, asked for by a click while paused or
// by window.vuelo.inspect(x, y), listed under the status line with its column from the side.
import {column_samples, eye_height, far_t, first_t, row_steps, screen_width, t_step}
    from './constants.js';
import {type} from './keys.js';

const inspect_waiting = []; // the inspects asked for, in order, each answered in turn
const inspector = document.getElementById('inspector');
const cross_section = document.getElementById('cross-section');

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

// The record asked for by the first inspect waiting, "" when none comes.
export function answer_inspect(text, heights) {
    const record = text === '' ? null : JSON.parse(text);
    if (record)
        show_record(record, heights);
    const resolve = inspect_waiting.shift();
    if (resolve)
        resolve(record);
}

// It told of another frame.
export function hide_inspector() {
    inspector.hidden = true;
}

// The pixel's column from the side: t from first to far across, heights 0-255 up; the map under
// the column's ray at each sample, the ray of every tenth row step from the eye (at its height
// at t 0), the clicked row's ray brighter, and its hit where the map first rose above it.
function draw_cross_section(record, heights) {
    cross_section.hidden = record.drawn_by !== 'terrain' && record.drawn_by !== 'sky';
    if (cross_section.hidden)
        return;
    const c = cross_section.getContext('2d'), w = cross_section.width, h = cross_section.height;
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
