// --inspect FRAME:X,Y: once frame FRAME has been shown, the record of how pixel (X, Y) was drawn,
// one JSON object a line, from the sources the demo's drawing kept and the screen and DAC.
#pragma once

#include "pc/pixel_sources.h"

#include <cstdint>
#include <string>
#include <vector>

// At power-on, with no record made or asked for yet: the pixels to inspect (keeping sources only
// when there are some).
void inspect_start();
// Frame `frame` is in video memory: the records of its inspected pixels not made before.
void inspect_frame_shown(long frame);
// The frame has an inspected pixel whose record is still to be made.
bool inspect_wanted(long frame);
// A host asks for the record of pixel (x, y) of frame `frame`, the one shown: sources are kept
// from now on, and the record is made when the run, gone back by replay, shows that frame again.
void inspect_ask(long frame, int x, int y);
// The answer to an ask: the pixel's record, as --inspect writes it, and one line of it for a title.
struct inspection {
    std::string record, summary;
};
// The answer to inspect_ask once it is made, then empty until the next ask.
inspection inspect_answer();
// The line for a title of the record of pixel (x, y) drawn from `source`: where, which drawing
// wrote it and what that drawing computed ("160,150: terrain, t 1.255, height 63 / ray 18,
// mode 2, drawn in 200").
std::string inspect_summary(int x, int y, const pixel_source &source);
// The map heights under the asked pixel's column at each sample of its march, as the last
// inspected landscape drew them (the frame inspect_answer() told of, when that is one), for a
// cross-section; empty before any ask or any inspected landscape.
std::vector<std::uint8_t> inspect_answer_column();
// The records of --inspect made so far, each a line.
const std::vector<std::string> &inspect_records();
