// Frames saved as files while the demo runs: frame-NNNNNN.png, an indexed PNG with the DAC as its
// palette, and with `raw` also frame-NNNNNN.vga (video memory) and frame-NNNNNN.dac (the DAC's
// 6-bit components). The PNGs are encoded on the output workers; each frame's files get their
// names together, in the order of the frames, so that when one cannot be written every frame
// before it is whole, with all its files, and none after it is there.
#pragma once

#include "view/hd_screen.h"

#include <cstdint>
#include <string>

// The kinds of file a dumped frame has: the first always, the others with --dump-raw.
constexpr const char *dump_extensions[] = {"png", "vga", "dac"};
constexpr int dump_kinds(bool raw) {
    return raw ? 3 : 1;
}
// The name of frame `frame`'s file of that extension.
std::string dump_name(long frame, const char *extension);

// With `hd` the PNG is the hd view's picture at its size; the raw files are always the frame's.
void dump_frame(const std::string &dir, bool raw, long frame, const std::uint8_t *pixels,
                const std::uint8_t dac[256][3], const hd_screen *hd = nullptr);
