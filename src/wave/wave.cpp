#include "wave.h"

#include "display/display.h"
#include "pc/pc.h"
#include "resources/resources.h"

#include <algorithm>
#include <vector>

// The degree conversion uses 3.141592, not a more precise pi.
double wave_row_angle(double phase) {
    return store(ext(phase) * ext(3.141592) / ext(180.0));
}

namespace {

// The shift is truncated from the extended product without rounding it to a double.
int16 row_shift(double phase) {
    return trunc16(ext(exact_sin(wave_row_angle(phase))) * ext(20.0));
}

// Frames nobody sees are not drawn, only their motion kept. Each pixel holds what the last
// frame that covered it wrote, so before the next frame that is seen is drawn, the skipped ones
// are gone through from the last back: each puts down only the pixels of its rows that no later
// one covered, until every row's widest reach (a shift is within +-20) is filled.
void draw_skipped(const std::vector<wave_state> &skipped, const uint8 *picture) {
    constexpr int x = 55, y = 25, reach = 20;
    int lo[picture_height], hi[picture_height]; // each row's columns filled: j + shift in [lo, hi)
    int open_rows = picture_height;
    for (int i = 0; i < picture_height; ++i)
        lo[i] = hi[i] = 0;
    bool first = true;
    for (auto frame = skipped.rbegin(); frame != skipped.rend() && open_rows > 0; ++frame) {
        double phase = frame->wave_phase;
        for (int i = 0; i < picture_height; ++i) {
            const int shift = row_shift(phase);
            phase = store(ext(phase) + frame->row_phase_step);
            const int from = shift, to = shift + picture_width;
            if (!first && lo[i] == -reach && hi[i] == picture_width + reach)
                continue;
            const auto put = [&](int begin, int end) {
                for (int at = begin; at < end; ++at)
                    put_pixel(wrap16(x + at), wrap16(y + i),
                              picture[i * picture_width + at - shift]);
            };
            if (first) {
                put(from, to);
            } else {
                put(from, std::min(to, lo[i]));
                put(std::max(from, hi[i]), to);
            }
            lo[i] = first ? from : std::min(lo[i], from);
            hi[i] = first ? to : std::max(hi[i], to);
            if (lo[i] == -reach && hi[i] == picture_width + reach)
                --open_rows;
        }
        first = false;
    }
}

} // namespace

void wave_blit(int16 x, int16 y, uint16 width, uint16 height, const uint8 *picture, double phase,
               double step) {
    for (uint16 i = 0; i < height; ++i) {
        const int16 shift = row_shift(phase);
        for (uint16 j = 0; j < width; ++j)
            put_pixel(wrap16(x + j + shift), wrap16(y + i), picture[i * width + j]);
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
    std::vector<wave_state> skipped;
    while (!pc_key_waiting()) {
        if (pc_frame_unseen()) {
            skipped.push_back(wave);
        } else {
            draw_skipped(skipped, r.colour_map);
            skipped.clear();
            wave_blit(55, 25, picture_width, picture_height, r.colour_map, wave.wave_phase,
                      wave.row_phase_step);
        }
        present_frame();
        advance_wave(wave);
    }

    release(r.colour_map);
    release(r.frame_buffer);
}
