#include "wave.h"

#include "display/display.h"
#include "pc/pc.h"
#include "resources/resources.h"
#include "view/hd_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

using row_shifts = std::array<std::int8_t, picture_height>;

// Each frame's row shifts, by the frame's number in the scene: a function of that number alone,
// since the motion always starts the same and takes no input, so they stay good when the program
// is started again to go back in a run.
std::vector<row_shifts> shifts_by_frame;
std::vector<bool> shifts_known;

row_shifts &shifts_of(std::size_t frame) {
    if (shifts_by_frame.size() <= frame) {
        shifts_by_frame.resize(frame + 1);
        shifts_known.resize(frame + 1);
    }
    return shifts_by_frame[frame];
}

const row_shifts &shifts_of(std::size_t frame, const wave_state &wave) {
    row_shifts &shifts = shifts_of(frame);
    if (!shifts_known[frame]) {
        double phase = wave.wave_phase;
        for (int i = 0; i < picture_height; ++i) {
            shifts[i] = static_cast<std::int8_t>(row_shift(phase));
            phase = store(ext(phase) + wave.row_phase_step);
        }
        shifts_known[frame] = true;
    }
    return shifts;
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
// (`skipped`, from frame `first` of the scene on) are gone through from the last back, each
// putting down only the pixels of its rows that no later one covered, until every row's widest
// reach (a shift is within +-20) is filled.
void draw_skipped(std::size_t first, const std::vector<wave_state> &skipped, const uint8 *picture) {
    constexpr int x = 55, y = 25, reach = 20;
    int lo[picture_height], hi[picture_height]; // each row's columns filled: j + shift in [lo, hi)
    int open_rows = picture_height;
    const bool traced = pc_pixel_sources() != nullptr;
    const long drawn_now = pc_frame_drawn();
    for (std::size_t n = skipped.size(); n-- > 0 && open_rows > 0;) {
        const bool last = n + 1 == skipped.size();
        const row_shifts &shifts = shifts_of(first + n, skipped[n]);
        for (int i = 0; i < picture_height; ++i) {
            const int from = shifts[i], to = shifts[i] + picture_width;
            if (!last && lo[i] == -reach && hi[i] == picture_width + reach)
                continue;
            const auto put = [&](int begin, int end) {
                for (int at = begin; at < end; ++at) {
                    put_pixel(wrap16(x + at), wrap16(y + i),
                              picture[i * picture_width + at - from]);
                    if (traced)
                        mark_wave_pixel(wrap16(x + at), wrap16(y + i), at - from, i, from,
                                        drawn_now - static_cast<long>(skipped.size() - n));
                }
            };
            if (last) {
                put(from, to);
                lo[i] = from;
                hi[i] = to;
                continue;
            }
            put(from, std::min(to, lo[i]));
            put(std::max(from, hi[i]), to);
            lo[i] = std::min(lo[i], from);
            hi[i] = std::max(hi[i], to);
            if (lo[i] == -reach && hi[i] == picture_width + reach)
                --open_rows;
        }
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
        for (uint16 j = 0; j < width; ++j)
            put_pixel(wrap16(x + j + shift), wrap16(y + i), picture[i * width + j]);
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
    std::vector<wave_state> skipped;
    // The mode set cleared the screen. The hd view's picture is drawn for every frame, seen or
    // not, as it is never cleared either: it is the trail of them all.
    hd_screen *hd = run_hd_screen();
    if (hd)
        std::fill(hd->pixels.begin(), hd->pixels.end(), 0);
    for (std::size_t frame = 0; !pc_key_waiting(); ++frame) {
        if (pc_frame_unseen()) {
            skipped.push_back(wave);
        } else {
            draw_skipped(frame - skipped.size(), skipped, r.colour_map);
            skipped.clear();
            // Kept only where the run may go back, since they grow with the scene.
            const bool keep = pc_may_go_back();
            wave_blit(55, 25, picture_width, picture_height, r.colour_map, wave.wave_phase,
                      wave.row_phase_step, keep ? shifts_of(frame).data() : nullptr);
            if (keep)
                shifts_known[frame] = true;
        }
        if (hd)
            wave_view(hd->view, hd->pixels.data(), r.colour_map, wave);
        present_frame();
        advance_wave(wave);
    }

    release(r.colour_map);
    release(r.frame_buffer);
}
