// The program's facts the page needs, as the program states them (page_constants.cpp): the
// frame's size and the DAC's, the landscape march's, the largest frame number and the hd view's
// limits. Known once the program is loaded.
export let known = false;
export let screen_width, screen_height, frame_size, palette_size;
export let eye_height, first_t, t_step, far_t, column_samples, row_steps;
export let max_frame_number;
export let hd_max_width, hd_max_height, hd_widest, reference_height;

export function read_constants(program) {
    ({screen_width, screen_height, frame_size, palette_size, eye_height, first_t, t_step, far_t,
      column_samples, row_steps, max_frame_number, hd_max_width, hd_max_height, hd_widest,
      reference_height} = JSON.parse(program.UTF8ToString(program._vuelo_constants())));
    known = true;
}
