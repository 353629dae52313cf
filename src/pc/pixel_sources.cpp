/*
 * Keeps one record per frame-buffer byte of how it was drawn; the buffer stays empty, and reads as
 * null, until keeping is asked for, and clearing it before then does nothing.
 */
#include "pc/pixel_sources.h"

#include "pc/machine.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<pixel_source> sources;
std::vector<std::uint8_t> column_heights; // sized by the landscape that writes it

} // namespace

void pc_keep_pixel_sources() {
    if (sources.empty())
        sources.assign(frame_size, pixel_source{});
}

void pc_clear_pixel_sources() {
    std::fill(sources.begin(), sources.end(), pixel_source{});
}

pixel_source *pc_pixel_sources() {
    return sources.empty() ? nullptr : sources.data();
}

std::vector<std::uint8_t> &pc_column_heights() {
    return column_heights;
}

long pc_frame_drawn() {
    return machine.frames_presented + 1;
}
