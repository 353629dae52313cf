// The state of the emulated PC, shared by the PC calls and the hosts that show it.
#pragma once

#include "mode13h.h"

#include <cstdint>
#include <deque>

struct machine_state {
    std::uint8_t video_memory[frame_size];
    std::uint8_t dac[256][3]; // 6-bit components, as the DAC holds them
    std::deque<std::uint8_t> keyboard;
    long frames_presented;
    int scenes_begun; // mode 13h sets so far, see pc/scene.h
    int shading_mode; // the flight's, as it last told (pc_shading_mode); 0 before
};

extern machine_state machine;
