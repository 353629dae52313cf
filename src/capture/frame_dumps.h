// Frames saved as files while the demo runs: frame-NNNNNN.png, an indexed PNG with the DAC as its
// palette, and with `raw` also frame-NNNNNN.vga (video memory) and frame-NNNNNN.dac (the DAC's
// 6-bit components). Written on the output workers, each file whole or not at all.
#pragma once

#include "view/hd_screen.h"

#include <cstdint>
#include <string>

// With `hd` the PNG is the hd view's picture at its size; the raw files are always the frame's.
void dump_frame(const std::string &dir, bool raw, long frame, const std::uint8_t *pixels,
                const std::uint8_t dac[256][3], const hd_screen *hd = nullptr);
