// Looks: how the frame becomes the screen on the page, at 4:3. `sharp` scales by whole numbers
// with no blending, then smoothly the rest of the way, so every row of the frame is equally
// thick; `pixels` scales nearest-neighbour all the way; `crt` adds scanlines and an
// aperture-grille mask over `sharp`.
import {screen_height, screen_width} from './constants.js';
import {screen} from './screen.js';

const whole = document.createElement('canvas');
const whole_context = whole.getContext('2d');

function whole_scaled(width, height) {
    const w = screen_width * Math.max(1, Math.floor(width / screen_width));
    const h = screen_height * Math.max(1, Math.floor(height / screen_height));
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
        const phase = ((y + 0.5) * screen_height / height) % 1;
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

function sharp(context, width, height) {
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';
    context.drawImage(whole_scaled(width, height), 0, 0, width, height);
}

// By name, as ?look and the Look menu give it; a Map, so no name but these is a look.
export const looks = new Map([
    ['sharp', sharp],
    ['pixels', (context, width, height) => {
        context.imageSmoothingEnabled = false;
        context.drawImage(screen, 0, 0, width, height);
    }],
    ['crt', (context, width, height) => {
        sharp(context, width, height);
        context.globalCompositeOperation = 'multiply';
        context.drawImage(crt_overlay(width, height), 0, 0);
        context.globalCompositeOperation = 'lighter';
        context.globalAlpha = 0.22;
        context.drawImage(whole, 0, 0, width, height);
        context.globalAlpha = 1;
        context.globalCompositeOperation = 'source-over';
    }],
]);
