// What the page saves of the screen: the screenshot, an indexed PNG of the frame at its own size
// as the desktop writes one, each pixel its index into the DAC's colours, with the seed (when
// given), the frame, the key log as a --keys script and the frame's Share link as its texts; and
// the recording, 960 x 720 (4:3 as the screen was) in the look shown.
import {frame_size, screen_height, screen_width} from './constants.js';
import {key_log} from './modes.js';
import {indexed_png} from './png.js';
import {query} from './query.js';
import {shown_palette, shown_screen} from './screen.js';
import {share_url} from './share.js';
import {show_error} from './status.js';
import {draw_into, draw_view, invalidate} from './view.js';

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
    const frame = frame_shown(), pixels = shown_screen().subarray(0, frame_size);
    const texts = [...(query.has('seed') ? [['seed', query.get('seed')]] : []),
                   ['frame', String(frame)], ['keys', key_log()], ['link', share_url(frame)]];
    save(await indexed_png(screen_width, screen_height, pixels, shown_palette(), texts),
         frame_name() + '.png');
});

// Recordings are in the first of these types the browser can write.
const video_types = [['video/webm;codecs=vp9', '.webm'], ['video/webm', '.webm'],
                     ['video/mp4', '.mp4']];
const video_type = typeof MediaRecorder === 'undefined'
                       ? undefined
                       : video_types.find(([type]) => MediaRecorder.isTypeSupported(type));
const record_button = document.getElementById('record');
let recorder = null;
record_button.addEventListener('click', () => {
    record_button.blur();
    if (!video_type) {
        show_error('This browser cannot record video: it writes neither WebM nor MP4.');
        return;
    }
    if (recorder) {
        recorder.stop();
        return;
    }
    const canvas = Object.assign(document.createElement('canvas'), {width: 960, height: 720});
    recorder = new MediaRecorder(canvas.captureStream(), {mimeType: video_type[0]});
    const chunks = [], name = frame_name() + video_type[1];
    draw_into(canvas);
    invalidate();
    draw_view();
    recorder.ondataavailable = e => chunks.push(e.data);
    recorder.onstop = () => {
        save(new Blob(chunks, {type: video_type[0].split(';')[0]}), name);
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
});
