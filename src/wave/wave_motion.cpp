#include "wave_motion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kept_most = 65536;
std::vector<wave_state> kept; // kept[n]: the state of frame n * spacing
std::size_t spacing = 1;

// The rows some frame shifts the full 20, in frame order, for the frames looked through so far.
struct full_shift {
    std::size_t frame;
    int row;
    bool left;
};
std::vector<full_shift> full;
std::size_t looked_through; // frames looked through for full shifts

// A row is shifted the full 20 only where its sine is exactly +-1, so at a phase within a hair of
// 90 + 180k degrees (in the scene's degrees: pi taken as 3.141592). Summed in doubles, the rows'
// phases stay within 1e-9 degree of the extended sums, and a sine rounds to +-1 only within about
// 1e-8 radian of its peak, so a row further than 1e-6 of a half turn from a peak is not shifted
// 20; the few rows closer are computed exactly.
void look_for_full_shifts(std::size_t frame, const wave_state &wave) {
    const double half_turns_a_degree = 3.141592 / 180.0 / 3.14159265358979323846;
    double near = wave.wave_phase;
    double exact = wave.wave_phase;
    int exact_row = 0;
    for (int i = 0; i < picture_height; ++i, near += wave.row_phase_step) {
        const double from_peak = near * half_turns_a_degree - 0.5;
        if (std::fabs(from_peak - std::floor(from_peak + 0.5)) >= 1e-6)
            continue;
        for (; exact_row < i; ++exact_row)
            exact = store(ext(exact) + wave.row_phase_step);
        const int16 shift = row_shift(exact);
        if (shift == 20 || shift == -20)
            full.push_back({frame, i, shift < 0});
    }
}

} // namespace

void note_wave_state(std::size_t frame, const wave_state &wave, bool may_be_hidden) {
    if (frame >= looked_through) {
        if (may_be_hidden)
            look_for_full_shifts(frame, wave);
        looked_through = frame + 1;
    }
    if (frame % spacing != 0 || frame / spacing != kept.size())
        return;
    kept.push_back(wave);
    if (kept.size() <= kept_most)
        return;
    for (std::size_t n = 0; 2 * n < kept.size(); ++n)
        kept[n] = kept[2 * n];
    kept.resize((kept.size() + 1) / 2);
    spacing *= 2;
}

std::size_t wave_states_start(std::size_t frame) {
    return frame / spacing * spacing;
}

void wave_states(std::size_t from, std::size_t to, std::vector<wave_state> &states) {
    std::size_t frame = wave_states_start(from);
    wave_state wave = kept[frame / spacing];
    for (; frame < from; ++frame)
        advance_wave(wave);
    states.clear();
    for (; frame < to; ++frame) {
        states.push_back(wave);
        advance_wave(wave);
    }
}

void full_shifts(std::size_t first, std::size_t end, bool left[picture_height],
                 bool right[picture_height]) {
    std::fill(left, left + picture_height, false);
    std::fill(right, right + picture_height, false);
    auto at = std::lower_bound(full.begin(), full.end(), first,
                               [](const full_shift &f, std::size_t n) { return f.frame < n; });
    for (; at != full.end() && at->frame < end; ++at)
        (at->left ? left : right)[at->row] = true;
}
