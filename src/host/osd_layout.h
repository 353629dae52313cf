// Where the on-screen display goes over the picture, in a host's drawable pixels, for the window
// and the page alike: the status lines in a box at the picture's top left, the messages in boxes
// at its bottom, in the middle, the newest lowest; each box dark and see-through, its text in the
// bitmap font at a scale that follows the drawable's size. Nothing of it touches video memory.
#pragma once

#include <string>
#include <vector>

struct osd_rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest rectangle of the picture's proportions (320 wide, `shown_height` tall) in a
// drawable of `width` x `height`, in its middle.
osd_rect fit_picture(int width, int height, int shown_height);

// The font's scale in a drawable of `width` x `height`: from its height, 2 at 480 rows, 3 at 720,
// 9 at 2160, unless it is too narrow for as many glyphs; 1 at least.
int osd_scale(int width, int height);

// A message as shown: its text (wrapped to the picture's width), how opaque (1 until it fades) and,
// for one that waits for a key, a line asking for it.
struct osd_message {
    std::string text;
    double opacity = 1.0;
    bool asks_for_key = false;
};

// One box: its backing, the text's pixels as runs one scaled pixel tall, both at `opacity`.
struct osd_box {
    osd_rect back;
    std::vector<osd_rect> ink;
    double opacity = 1.0;
};

// The boxes of the status lines (none when `status` is empty) and of the messages, over `picture`
// with the font at `scale`.
std::vector<osd_box> layout_osd(const osd_rect &picture, int scale,
                                const std::vector<std::string> &status,
                                const std::vector<osd_message> &messages);

// The words of `text` in lines of at most `columns` characters; a word longer than a line is cut.
std::vector<std::string> wrap_text(const std::string &text, std::size_t columns);
