#include "wave.h"
#include "wave_motion.h"

#include "display/display.h"
#include "mode13h.h"
#include "pc/pc.h"
#include "resources/resources.h"
#include "view/hd_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// The degree conversion uses 3.141592, not a more precise pi.
double wave_row_angle(double phase) {
    return store(ext(phase) * ext(3.141592) / ext(180.0));
}

// The shift is truncated from the extended product without rounding it to a double.
int16 row_shift(double phase) {
    return trunc16(ext(exact_sin(wave_row_angle(phase))) * ext(20.0));
}

namespace {

// Puts `count` bytes of `colours` in row y from column x on, byte j where put_pixel(wrap16(x + j),
// y) puts it: a row wholly inside the frame in one copy, any other byte by byte through put_pixel,
// which wraps and drops what lands past the frame.
void put_row(int16 x, int16 y, const uint8 *colours, int count) {
    if (y >= 0 && y < screen_height && x >= 0 && x + count <= screen_width) {
        std::memcpy(demo_resources.frame_buffer + y * screen_width + x, colours, count);
        return;
    }
    for (int j = 0; j < count; ++j)
        put_pixel(wrap16(x + j), y, colours[j]);
}

// Where pixels are inspected: pixel (x, y) shows picture pixel (j, i) of a row shifted by `shift`,
// drawn in frame `frame`.
void mark_wave_pixel(int16 x, int16 y, int j, int i, int shift, long frame) {
    pixel_source source;
    source.by = pixel_writer::wave;
    source.frame = frame;
    source.picture[0] = static_cast<int16>(j);
    source.picture[1] = static_cast<int16>(i);
    source.shift = static_cast<int16>(shift);
    mark_pixel(x, y, source);
}

// Frames nobody sees are not drawn, only their motion kept. Each pixel holds what the last
// frame that covered it wrote, so before the next frame that is seen is drawn, the skipped ones
// (frames [first, end) of the scene) are gone through from the last back, each putting down only
// the pixels of its rows that no later one covered, until every row's widest reach is filled: a
// shift is within +-19 but where a sine is exactly +-1, which the motion's notes tell.
void draw_skipped(std::size_t first, std::size_t end, const uint8 *picture) {
    constexpr int x = 55, y = 25, reach = 19;
    if (first == end)
        return;
    bool full_left[picture_height], full_right[picture_height];
    full_shifts(first, end, full_left, full_right);
    int lo[picture_height], hi[picture_height]; // each row's columns filled: j + shift in [lo, hi)
    const auto filled = [&](int i) {
        return lo[i] <= -reach - full_left[i] && hi[i] >= picture_width + reach + full_right[i];
    };
    int open_rows = picture_height;
    const bool traced = pc_pixel_sources() != nullptr;
    const long drawn_now = pc_frame_drawn();
    std::vector<wave_state> states;
    for (std::size_t stretch_end = end; stretch_end > first && open_rows > 0;) {
        const std::size_t from = std::max(first, wave_states_start(stretch_end - 1));
        wave_states(from, stretch_end, states);
        for (std::size_t n = stretch_end; n-- > from && open_rows > 0;) {
            const bool last = n + 1 == end;
            const wave_state &wave = states[n - from];
            double phase = wave.wave_phase;
            for (int i = 0; i < picture_height;
                 ++i, phase = store(ext(phase) + wave.row_phase_step)) {
                if (!last && filled(i))
                    continue;
                const int shift = row_shift(phase), to = shift + picture_width;
                const auto put = [&](int begin, int stop) {
                    if (begin >= stop)
                        return;
                    put_row(wrap16(x + begin), wrap16(y + i),
                            &picture[i * picture_width + begin - shift], stop - begin);
                    if (traced)
                        for (int at = begin; at < stop; ++at)
                            mark_wave_pixel(wrap16(x + at), wrap16(y + i), at - shift, i, shift,
                                            drawn_now - static_cast<long>(end - n));
                };
                if (last) {
                    put(shift, to);
                    lo[i] = shift;
                    hi[i] = to;
                    continue;
                }
                put(shift, std::min(to, lo[i]));
                put(std::max(shift, hi[i]), to);
                lo[i] = std::min(lo[i], shift);
                hi[i] = std::max(hi[i], to);
                if (filled(i))
                    --open_rows;
            }
        }
        stretch_end = from;
    }
}

} // namespace

void wave_blit(int16 x, int16 y, uint16 width, uint16 height, const uint8 *picture, double phase,
               double step, std::int8_t *shifts) {
    const bool traced = pc_pixel_sources() != nullptr;
    const long drawn_now = pc_frame_drawn();
    for (uint16 i = 0; i < height; ++i) {
        const int16 shift = row_shift(phase);
        if (shifts)
            shifts[i] = static_cast<std::int8_t>(shift);
        put_row(wrap16(x + shift), wrap16(y + i), &picture[i * width], width);
        if (traced)
            for (uint16 j = 0; j < width; ++j)
                mark_wave_pixel(wrap16(x + j + shift), wrap16(y + i), j, i, shift, drawn_now);
        phase = store(ext(phase) + step);
    }
}

void wave_view(const hd_view &view, uint8 *pixels, const uint8 *picture, const wave_state &wave) {
    constexpr int x = 55, y = 25, reach = 20;
    const double scale = hd_scale(view), row_height = double(view.rows) / screen_height;
    const double left = hd_x(view, x), top = hd_y(view, y), per_pixel = 1 / scale;
    const int first = std::max(0, static_cast<int>(std::ceil(top - 0.5)));
    const int end =
        std::min(view.height, static_cast<int>(std::ceil(top + picture_height * row_height - 0.5)));
    for (int out_y = first; out_y < end; ++out_y) {
        // The row's centre, in picture rows: its picture row and its phase.
        const double at = (out_y + 0.5 - top) / row_height;
        const int i = std::min(picture_height - 1, static_cast<int>(at));
        const double phase = wave.wave_phase + at * wave.row_phase_step;
        const double origin = left + reach * exact_sin(wave_row_angle(phase)) * scale;
        const int begin = std::max(0, static_cast<int>(std::ceil(origin - 0.5)));
        const int stop =
            std::min(view.width, static_cast<int>(std::ceil(origin + picture_width * scale - 0.5)));
        const uint8 *row = picture + i * picture_width;
        uint8 *out = pixels + std::size_t(out_y) * view.pitch;
        for (int out_x = begin; out_x < stop; ++out_x)
            out[out_x] = row[std::min(picture_width - 1,
                                      static_cast<int>((out_x + 0.5 - origin) * per_pixel))];
    }
}

void draw_wave_view(const hd_view &view, uint8 *pixels, const hd_frame &state) {
    wave_view(view, pixels, demo_resources.colour_map,
              {state.wave_phase, 0.0, 0.0, state.row_phase_step});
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

    open_required(r.palette_file, picture_palette_file.name);
    r.palette = allocate(palette_size);
    read_and_close(r.palette_file, r.palette, palette_size);
    set_palette(r.palette, 4);
    release(r.palette);

    open_required(r.colour_file, picture_file.name);
    r.colour_map = allocate(picture_width * picture_height);
    read_and_close(r.colour_file, r.colour_map, picture_width * picture_height);

    wave_state wave = wave_start;
    // The mode set cleared the screen. The hd view's picture is drawn for every frame, seen or
    // not, as it is never cleared either: it is the trail of them all.
    clear_hd_screens();
    const long run = hd_scene_begins();
    const bool may_go_back = pc_may_go_back();
    std::size_t hidden_from = 0; // the first of the frames run through unseen since the last seen
    for (std::size_t frame = 0; !pc_key_waiting(); ++frame) {
        const bool unseen = pc_frame_unseen();
        note_wave_state(frame, wave, unseen || may_go_back);
        if (!unseen) {
            draw_skipped(hidden_from, frame, r.colour_map);
            hidden_from = frame + 1;
            wave_blit(55, 25, picture_width, picture_height, r.colour_map, wave.wave_phase,
                      wave.row_phase_step);
        }
        hd_frame state;
        state.scene = hd_scene::wave;
        state.run = run;
        state.frame = pc_frame_drawn();
        state.wave_phase = wave.wave_phase;
        state.row_phase_step = wave.row_phase_step;
        hd_frame_drawn(state, draw_wave_view);
        present_frame();
        advance_wave(wave);
    }

    hd_scene_ends();
    release(r.colour_map);
    release(r.frame_buffer);
}
