// The screen: the frame the program drew last, kept as the bytes --dump-raw writes (video memory,
// then the DAC) with the DAC's colours as the canvas takes them, and painted on a hidden canvas of
// its size, each pixel exact, once however many frames came since the browser last showed one.
// In the hd view the program hands its hd picture over with the frame, palette indices too.
import {frame_size, palette_size, reference_height, screen_height,
        screen_width} from './constants.js';

export const screen = document.getElementById('screen');
const screen_context = screen.getContext('2d');
let shown_bytes;   // the frame shown as video memory and the DAC
let shown_colours; // its 256 colours as RGBA, as the canvas takes them
let painted = true;
let image, image_pixels; // the screen canvas's image, a Uint32 a pixel

// Once the program is loaded, the canvas is the frame's size.
export function size_screen() {
    Object.assign(screen, {width: screen_width, height: screen_height});
}

export function keep_frame(heap, vga, dac, colours) {
    shown_bytes ??= new Uint8Array(frame_size + palette_size);
    shown_bytes.set(heap.subarray(vga, vga + frame_size));
    shown_bytes.set(heap.subarray(dac, dac + palette_size), frame_size);
    shown_colours ??= new Uint32Array(256);
    shown_colours.set(new Uint32Array(heap.buffer, colours, 256));
    painted = false;
}

// The hd picture of the frame shown, where the program keeps it until the next one (null for
// none): `height` rows of `width` palette indices, the 4:3 picture in its rows from `top`, `rows`
// of them.
let shown_hd = null;
export function keep_hd(pixels, width, height, top, rows) {
    shown_hd = pixels ? {pixels, width, height, top, rows} : null;
    painted = false;
}

export function hd_shown() {
    return shown_hd !== null;
}

// The hd picture shown, or null in the exact view: its size and palette indices.
export function shown_hd_picture() {
    return shown_hd && {width: shown_hd.width, height: shown_hd.height,
                        pixels: Module.HEAPU8.slice(shown_hd.pixels,
                                                    shown_hd.pixels +
                                                        shown_hd.width * shown_hd.height)};
}

// Paints the hd picture on `context`, whose canvas is its size, in the colours the program
// gives it; false when there is none of that size.
export function paint_hd(context) {
    const canvas = context.canvas;
    if (!shown_hd || shown_hd.width !== canvas.width || shown_hd.height !== canvas.height)
        return false;
    const rgba = Module._vuelo_hd_rgba(shown_hd.width, shown_hd.height);
    const bytes = 4 * shown_hd.width * shown_hd.height;
    if (!rgba)
        return false;
    context.putImageData(new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, rgba, bytes),
                                       shown_hd.width, shown_hd.height), 0, 0);
    return true;
}

// The pixel of the exact frame under the point a fraction `fx` across and `fy` down the view, or
// null where the hd view widens past it; and back, where a pixel's centre is, as fractions. The
// hd view's 4:3 picture is the frame, its columns centred (view/hd_view.h's hd_x and hd_y).
export function exact_pixel_at(fx, fy) {
    let x = fx * screen_width, y = fy * screen_height;
    if (shown_hd) {
        const {width, height, top, rows} = shown_hd;
        x = (fx * width - width / 2) * reference_height / rows + screen_width / 2;
        y = (fy * height - top) * screen_height / rows;
    }
    const pixel = {x: Math.floor(x), y: Math.floor(y)};
    return pixel.x >= 0 && pixel.x < screen_width && pixel.y >= 0 && pixel.y < screen_height
               ? pixel
               : null;
}
export function place_of(pixel) {
    const x = pixel.x + 0.5, y = pixel.y + 0.5;
    if (!shown_hd)
        return [x / screen_width, y / screen_height];
    const {width, height, top, rows} = shown_hd;
    return [(width / 2 + (x - screen_width / 2) * rows / reference_height) / width,
            (top + y * rows / screen_height) / height];
}

// True when the canvas shows another frame than before.
export function paint_screen() {
    if (painted)
        return false;
    if (!image) {
        image = screen_context.createImageData(screen_width, screen_height);
        image_pixels = new Uint32Array(image.data.buffer);
    }
    for (let i = 0; i < frame_size; ++i)
        image_pixels[i] = shown_colours[shown_bytes[i]];
    screen_context.putImageData(image, 0, 0);
    painted = true;
    return true;
}

export function shown_screen() {
    return shown_bytes && shown_bytes.slice();
}

// The frame shown's palette as the screen shows it, three bytes a colour.
export function shown_palette() {
    const bytes = new Uint8Array(3 * 256);
    shown_colours.forEach((rgba, i) => bytes.set([rgba & 255, (rgba >> 8) & 255, (rgba >> 16) & 255],
                                                 3 * i));
    return bytes;
}

export function frame_bytes(pixels, dac) {
    const bytes = new Uint8Array(frame_size + palette_size);
    bytes.set(pixels);
    bytes.set(dac, frame_size);
    return bytes;
}
