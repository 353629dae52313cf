// The on-screen display over the screen, full screen too: the status line (Tab shows or hides it)
// and the brief messages of what just happened, as the window shows them, laid out by the
// program (host_web.cpp's vuelo_osd) and painted here on a canvas of its own over the view, so
// nothing of it is ever in the view's pixels, a screenshot or a recording.
import {view} from './view.js';

const osd = document.getElementById('osd');
const context = osd.getContext('2d');
const pending = []; // messages said since the program last took them

// Says `text` over the screen for a few seconds, then fades it.
export function say(text) {
    pending.push(text);
}

// The next message for the program to take, undefined when none is left.
export function next_said() {
    return pending.shift();
}

// The display the program laid out: the boxes (see vuelo_osd), and its words, a line each.
export function paint_osd(boxes, text) {
    context.clearRect(0, 0, osd.width, osd.height);
    for (let at = 1, box = 0; box < boxes[0]; ++box) {
        const [x, y, w, h, opacity, runs] = boxes.subarray(at, at + 6);
        at += 6;
        context.fillStyle = `rgba(0, 0, 0, ${(200 / 255) * opacity / 1000})`;
        context.fillRect(x, y, w, h);
        context.fillStyle = `rgba(255, 255, 255, ${opacity / 1000})`;
        for (let run = 0; run < runs; ++run, at += 4)
            context.fillRect(boxes[at], boxes[at + 1], boxes[at + 2], boxes[at + 3]);
    }
    osd.setAttribute('aria-label', text);
    window.vuelo.osd = text;
}

// At each refresh while the program runs: the canvas over the view, at its size, painted anew.
// `recording_ms`: how long the recording under way has run, or -1.
export function show_osd(recording_ms) {
    if (!window.vuelo.running || window.vuelo.done) {
        osd.hidden = true;
        return;
    }
    osd.hidden = false;
    if (osd.width !== view.width || osd.height !== view.height)
        Object.assign(osd, {width: view.width, height: view.height});
    Object.assign(osd.style, {left: view.offsetLeft + 'px', top: view.offsetTop + 'px',
                              width: view.clientWidth + 'px', height: view.clientHeight + 'px'});
    Module._vuelo_osd(osd.width, osd.height, recording_ms);
}
