// The wave's motion kept for frames nobody sees, in bounded memory. The motion is a function of
// the frame's number in the scene alone (it starts the same every time and takes no input), so
// what is kept stays good when the program is started again to go back in a run.
#pragma once

#include "wave.h"

#include <cstddef>
#include <vector>

// Frame `frame` of the scene moves as `wave`; every frame of the scene passes here in order, each
// time the scene runs. A state is kept every spacing-th frame, the spacing doubling whenever more
// than a fixed number would be kept; and each frame is looked through once for rows shifted the
// full 20 (`may_be_hidden`: the frame may be run through unseen, now or when going back).
void note_wave_state(std::size_t frame, const wave_state &wave, bool may_be_hidden);
// The first frame of the stretch of kept states that frame `frame` lies in.
std::size_t wave_states_start(std::size_t frame);
// The states of frames [from, to), which lie in one stretch, already noted.
void wave_states(std::size_t from, std::size_t to, std::vector<wave_state> &states);
// For each row, whether some frame of [first, end) shifts it the full -20 (`left`) or +20.
void full_shifts(std::size_t first, std::size_t end, bool left[picture_height],
                 bool right[picture_height]);
