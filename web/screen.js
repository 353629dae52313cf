// The screen: the frame on a hidden canvas of its size, each pixel exact, and as the bytes
// --dump-raw writes, video memory then the DAC.
import {frame_size, palette_size, screen_height, screen_width} from './constants.js';

export const screen = document.getElementById('screen');
const screen_context = screen.getContext('2d');
let shown_bytes; // the frame shown as video memory and the DAC

// Once the program is loaded, the canvas is the frame's size.
export function size_screen() {
    Object.assign(screen, {width: screen_width, height: screen_height});
}

export function show_frame(heap, pointer, vga, dac) {
    screen_context.putImageData(
        new ImageData(new Uint8ClampedArray(heap.buffer, pointer, frame_size * 4), screen_width,
                      screen_height),
        0, 0);
    shown_bytes ??= new Uint8Array(frame_size + palette_size);
    shown_bytes.set(heap.subarray(vga, vga + frame_size));
    shown_bytes.set(heap.subarray(dac, dac + palette_size), frame_size);
}

export function shown_screen() {
    return shown_bytes && shown_bytes.slice();
}

export function frame_bytes(pixels, dac) {
    const bytes = new Uint8Array(frame_size + palette_size);
    bytes.set(pixels);
    bytes.set(dac, frame_size);
    return bytes;
}
