// The flight's shading mode as the keys the demo was given set it (it starts in 3, and a mode
// key selects its mode at once), on the mode buttons; in the wave no mode is in force.
export const scene = {number: 0, mode: 3};
export const mode_keys = new Map([[0xFA, 1], [0x26, 2], [0xA8, 3]]);
const mode_buttons = [...document.querySelectorAll('button.mode')];
const key_buttons = [...document.querySelectorAll('button[data-key]:not(.mode)')];

// Keys do something once the program runs, and until the run is over; mode keys in the flight.
export function show_mode() {
    const over = window.vuelo.done;
    for (const button of mode_buttons) {
        const on = !over && scene.number === 1 && Number(button.dataset.mode) === scene.mode;
        button.setAttribute('aria-pressed', String(on));
        button.disabled = scene.number !== 1 || over;
    }
    for (const button of key_buttons)
        button.disabled = over || !window.vuelo.running;
}

// The shading mode at the frame shown, from the keys logged before it: after a jump the page
// has not seen the keys typed on the way.
export function mode_at(frame) {
    let mode = 3;
    for (const item of key_log().split(',')) {
        const [byte, after] = item.split('@').map(Number);
        if (after < frame && mode_keys.has(byte))
            mode = mode_keys.get(byte);
    }
    return mode;
}

// The run's every key as a --keys script. Called directly: the program is suspended meanwhile,
// and ccall would make it a promise.
export function key_log() {
    return Module.UTF8ToString(Module._vuelo_key_log());
}
