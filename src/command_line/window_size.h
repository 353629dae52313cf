// The size the window opens at, which a video recording is scaled to as well: --scale times
// 320 x 200, with each mode 13h pixel 1.2 times as tall as wide (320 x 240) unless --no-aspect.
#pragma once

#include "command_line/options.h"
#include "mode13h.h"
#include "view/hd_view.h"

struct picture_size {
    int width, height;
};

// The height of the picture before it is scaled, with square pixels.
constexpr int shown_height(bool aspect) {
    return aspect ? reference_height : screen_height;
}

inline picture_size window_size() {
    return {screen_width * options().scale, shown_height(options().aspect) * options().scale};
}
