// The page around the demo: the query is its command line, the canvas its screen, the page's keys
// and buttons its keyboard. `vuelo_page` is what the page's host (host_web.cpp) calls;
// `window.vuelo` is the run as seen from outside (frames shown, scenes begun, and at the end
// status, console and dumped frames) and its time controls: pause(), play(), step(n), seek(frame),
// the frame shown (`frame`, `paused`), screen(), that frame as --dump-raw writes it, hd_screen(),
// the hd view's picture shown (null in the exact view), inspect(x, y), how its pixel (x, y) was
// drawn, `osd`, the words over the screen, and `pictures`, how many times the view was drawn.
// Each concern is a module of its own.
import {answer_inspect, follow_pixel, frame_changed} from './inspector.js';
import {next_typed} from './keys.js';
import {mode_at, mode_keys, scene, show_mode} from './modes.js';
import {next_said, paint_osd, say, show_osd} from './osd.js';
import {load_program, program_failed} from './program.js';
import {recording_ms, toggle_record} from './recording.js';
import {frame_bytes, keep_frame, keep_hd, paint_screen, shown_hd_picture} from './screen.js';
import {copy_moment} from './share.js';
import {console_text, show_status, waiting_for_key} from './status.js';
import {controls, show_seek, show_time} from './time_controls.js';
import {draw_view, fit_screen, hd, hd_size, invalidate, next_look, toggle_hd} from './view.js';

window.vuelo = {running: false, frames: 0, frame: 0, paused: false, fast: false, seeking: 0,
                scene: 0, pictures: 0, done: false, status: undefined, console: '', errors: '',
                dumps: {}};
Object.assign(window.vuelo, controls, {hd_screen: shown_hd_picture});

const vuelo_page = {
    draw: keep_frame,
    draw_hd: keep_hd,
    hd_size,
    // The view keys the page answers; none reaches the demo.
    view_key(name, frame) {
        if (name === 'look')
            say(`look: ${next_look()}${hd.on ? ' (in the exact view)' : ''}`);
        else if (name === 'moment')
            copy_moment(frame);
        else if (name === 'record')
            toggle_record();
        else if (name === 'hd')
            toggle_hd();
    },
    said: next_said,
    osd: paint_osd,
    paint() {
        if (paint_screen())
            invalidate();
    },
    inspected: answer_inspect,
    // Where the run is; a frame that does not follow the last one was reached by going back or on.
    // Playing on, the status line shows it at the next refresh; anything else at once.
    time(frame, scenes, paused, fast) {
        const v = window.vuelo, jumped = frame !== v.frame + 1 && frame !== v.frame;
        const changed = jumped || Boolean(paused) !== v.paused || Boolean(fast) !== v.fast;
        if (frame !== v.frame)
            frame_changed(paused);
        Object.assign(v, {frame, paused: Boolean(paused), fast: Boolean(fast)});
        if (scenes !== scene.number || jumped) {
            v.scene = scene.number = scenes;
            if (scene.number === 1)
                scene.mode = mode_at(frame);
            show_mode();
        }
        if (changed || paused)
            show_time();
    },
    frame(number) {
        window.vuelo.frames = number;
    },
    mode_set() {
        window.vuelo.scene = ++scene.number;
        show_mode();
    },
    console: console_text,
    waiting_for_key,
    // The program goes on from a browser callback; what it throws ends the run, in one line.
    resume(wake, value) {
        try {
            wake(value);
        } catch (error) {
            program_failed(error);
        }
    },
    seeking(target, done) {
        show_seek(target, done);
        show_status();
    },
    typed: next_typed,
    key_typed(byte) {
        if (scene.number === 1 && mode_keys.has(byte)) {
            scene.mode = mode_keys.get(byte);
            show_mode();
            show_status();
        }
    },
    dump(frame, pixels, dac) {
        window.vuelo.dumps[frame] = frame_bytes(pixels, dac);
    },
};
window.vuelo_page = vuelo_page;

function refresh() {
    show_status();
    show_time();
    follow_pixel();
    draw_view();
    show_osd(recording_ms());
    requestAnimationFrame(refresh);
}

show_mode();
fit_screen();
requestAnimationFrame(refresh);
load_program();
