// The screen: the frame the program drew last, kept as the bytes --dump-raw writes (video memory,
// then the DAC) with the DAC's colours as the canvas takes them, and painted on a hidden canvas of
// its size, each pixel exact, once however many frames came since the browser last showed one.
import {frame_size, palette_size, screen_height, screen_width} from './constants.js';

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
