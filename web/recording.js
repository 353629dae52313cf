// What the page saves of the screen: the screenshot, an indexed PNG of the frame at its own size
// as the desktop writes one (in the hd view, of the hd picture at its size), each pixel its index
// into the DAC's colours, with the seed (when given), the frame, the key log as a --keys script
// and the frame's Share link as its texts; and the recording (F10 or Record), 960 x 720 (4:3 as
// the screen was) in the look shown, or the hd picture at the size it started at. Each says what
// it did over the screen.
import {frame_size, screen_height, screen_width} from './constants.js';
import {key_log} from './modes.js';
import {say} from './osd.js';
import {indexed_png} from './png.js';
import {query} from './query.js';
import {shown_hd_picture, shown_palette, shown_screen} from './screen.js';
import {share_url} from './share.js';
import {show_error} from './status.js';
import {draw_into, draw_view, hd, invalidate, view} from './view.js';

function save(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The frame shown: where the time controls are, or on virtual time the last one computed.
const frame_shown = () => window.vuelo.frame || window.vuelo.frames;

function frame_name() {
    return 'vuelo-' + String(frame_shown()).padStart(6, '0');
}

document.getElementById('screenshot').addEventListener('click', async event => {
    event.currentTarget.blur();
    const frame = frame_shown(), name = frame_name() + '.png';
    const picture = shown_hd_picture() ?? {width: screen_width, height: screen_height,
                                           pixels: shown_screen().subarray(0, frame_size)};
    const texts = [...(query.has('seed') ? [['seed', query.get('seed')]] : []),
                   ['frame', String(frame)], ['keys', key_log()], ['link', share_url(frame)]];
    save(await indexed_png(picture.width, picture.height, picture.pixels, shown_palette(), texts),
         name);
    say(`saved ${name}`);
});

// Recordings are in the first of these types the browser can write.
const video_types = [['video/webm;codecs=vp9', '.webm'], ['video/webm', '.webm'],
                     ['video/mp4', '.mp4']];
const video_type = typeof MediaRecorder === 'undefined'
                       ? undefined
                       : video_types.find(([type]) => MediaRecorder.isTypeSupported(type));
const record_button = document.getElementById('record');
let recorder = null, recording_since = 0;
record_button.addEventListener('click', () => {
    record_button.blur();
    toggle_record();
});

// How long the recording under way has run, in milliseconds; -1 when none is.
export function recording_ms() {
    return recorder ? performance.now() - recording_since : -1;
}

export function toggle_record() {
    if (!video_type) {
        show_error('This browser cannot record video: it writes neither WebM nor MP4.');
        say('this browser cannot record video');
        return;
    }
    if (recorder) {
        recorder.stop();
        return;
    }
    const even = n => Math.max(2, n - n % 2); // as video codecs take them
    const [width, height] = hd.on ? [even(view.width), even(view.height)] : [960, 720];
    const canvas = Object.assign(document.createElement('canvas'), {width, height});
    recorder = new MediaRecorder(canvas.captureStream(), {mimeType: video_type[0]});
    recording_since = performance.now();
    const chunks = [], name = frame_name() + video_type[1];
    draw_into(canvas);
    invalidate();
    draw_view();
    say(`recording to ${name}`);
    recorder.ondataavailable = e => chunks.push(e.data);
    recorder.onstop = () => {
        save(new Blob(chunks, {type: video_type[0].split(';')[0]}), name);
        say(`saved ${name}`);
        recorder = null;
        draw_into(null);
        record_button.textContent = 'Record';
        record_button.classList.remove('on');
        record_button.removeAttribute('aria-pressed');
    };
    recorder.start();
    record_button.textContent = 'Stop recording';
    record_button.classList.add('on');
    record_button.setAttribute('aria-pressed', 'true');
}
