#include "wave.h"

#include "display/display.h"
#include "pc/pc.h"
#include "resources/resources.h"

// The degree conversion uses 3.141592, not a more precise pi.
double wave_row_angle(double phase) {
    return store(ext(phase) * ext(3.141592) / ext(180.0));
}

void wave_blit(int16 x, int16 y, uint16 width, uint16 height, const uint8 *picture, double phase,
               double step) {
    // A shift is within +-20, so every placement of a row covers the row's columns 20 to
    // width - 21, and the next frame overwrites them: a frame nobody sees needs only the rest.
    const bool unseen = pc_frame_unseen() && width > 40;
    for (uint16 i = 0; i < height; ++i) {
        // The shift is truncated from the extended product without rounding it to a double.
        const int16 shift = trunc16(ext(exact_sin(wave_row_angle(phase))) * ext(20.0));
        const int covered_from = unseen ? 20 - shift : width, covered_to = width - 20 - shift;
        for (int j = 0; j < width; ++j) {
            if (j == covered_from) {
                j = covered_to - 1;
                continue;
            }
            put_pixel(wrap16(x + j + shift), wrap16(y + i), picture[i * width + j]);
        }
        phase = store(ext(phase) + step);
    }
}

// The speed swings between about -4 and +4 degrees a frame; the limit test comes before the step,
// so the speed overshoots the limit by one step before it turns.
void advance_wave(wave_state &wave) {
    if (wave.wave_speed > 4.0 || wave.wave_speed < -4.0)
        wave.wave_accel = -wave.wave_accel;
    wave.wave_speed = store(ext(wave.wave_speed) + wave.wave_accel);
    wave.wave_phase = store(ext(wave.wave_phase) + wave.wave_speed);
    wave.row_phase_step = store(ext(wave.wave_speed) * wave.wave_speed / ext(2.0));
}

// The frame is never cleared between frames, so when a row moves, the pixels of its earlier
// placements stay beside it.
void run_wave() {
    auto &r = demo_resources;
    set_video_mode(0x13);
    capture_screen();

    open_required(r.palette_file, "p5.act");
    r.palette = allocate(palette_size);
    read_and_close(r.palette_file, r.palette, palette_size);
    set_palette(r.palette, 4);
    release(r.palette);

    open_required(r.colour_file, "sin.raw");
    r.colour_map = allocate(picture_width * picture_height);
    read_and_close(r.colour_file, r.colour_map, picture_width * picture_height);

    wave_state wave = wave_start;
    while (!pc_key_waiting()) {
        wave_blit(55, 25, picture_width, picture_height, r.colour_map, wave.wave_phase,
                  wave.row_phase_step);
        present_frame();
        advance_wave(wave);
    }

    release(r.colour_map);
    release(r.frame_buffer);
}
