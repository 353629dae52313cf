/*
 * Works out where the picture and the on-screen text go, as plain rectangles for a host to draw.
 * layout_osd() wraps each text to the columns the picture has room for, then text_box() turns the
 * lines into a background and runs of ink. Status lines share one box at the top left, while
 * messages stack upwards from the bottom, centred. Nothing is kept between calls.
 */
#include "host/osd_layout.h"

#include "mode13h.h"
#include "text/bitmap_font.h"
#include "view/hd_view.h"

#include <algorithm>

namespace {

// In scaled pixels: from the picture's edge to a box, inside a box around its text, from a line
// to the next and between boxes.
constexpr int margin = 3, padding = 2, line_step = glyph_height + 2, box_gap = 2;
const char *const key_request = "press a key";

// Where each character of UTF-8 `text` starts.
std::vector<std::size_t> character_starts(const std::string &text) {
    std::vector<std::size_t> starts;
    // Bytes of the form 10xxxxxx continue a character, so they start none.
    for (std::size_t n = 0; n < text.size(); ++n)
        if ((static_cast<unsigned char>(text[n]) & 0xC0) != 0x80)
            starts.push_back(n);
    return starts;
}

// A box's height for `lines` lines: each a glyph tall and line_step from the next.
int box_height(std::size_t lines, int scale) {
    // The last line has no gap below it, so one gap is taken off: two lines at scale 1 take two
    // glyph heights, one gap of 2 and 4 of padding.
    return (static_cast<int>(lines) * line_step - (line_step - glyph_height) + 2 * padding) * scale;
}

// A box of `lines` with its top left corner at (x, y), each line at its left or in its middle.
osd_box text_box(const std::vector<std::string> &lines, int x, int y, int scale, int width,
                 bool middle) {
    osd_box box;
    box.back = {x, y, width, box_height(lines.size(), scale)};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int left =
            middle ? x + (width - text_width(lines[n], scale)) / 2 : x + padding * scale;
        const int top = y + (padding + static_cast<int>(n) * line_step) * scale;
        // The font at scale 1, each of its pixels a square of the scale, a row's neighbours as one.
        draw_text(lines[n], 0, 0, 1, [&](int px, int py) {
            const osd_rect cell = {left + px * scale, top + py * scale, scale, scale};
            // A cell that touches the right end of the last rectangle on the same row widens it,
            // so three neighbours at scale 2 give one rectangle of 6 by 2.
            if (!box.ink.empty() && box.ink.back().y == cell.y &&
                box.ink.back().x + box.ink.back().w == cell.x)
                box.ink.back().w += scale;
            else
                box.ink.push_back(cell);
        });
    }
    return box;
}

int widest(const std::vector<std::string> &lines, int scale) {
    int width = 0;
    for (const std::string &line : lines)
        width = std::max(width, text_width(line, scale));
    return width;
}

} // namespace

osd_rect fit_picture(int width, int height, int shown_height) {
    // Cross-multiplied to compare the two shapes without a division. For 1920 by 1080 and a shown
    // height of 240, 460800 exceeds 345600, so the height is filled, the width is 1440 and 240 is
    // left on either side.
    if (width * shown_height > height * screen_width) {
        const int fitted = height * screen_width / shown_height;
        return {(width - fitted) / 2, 0, fitted, height};
    }
    const int fitted = width * shown_height / screen_width;
    return {0, (height - fitted) / 2, width, fitted};
}

int osd_scale(int width, int height) {
    // The tighter direction sets the whole-number scale; an output smaller than the reference
    // still gets 1, as 0 would make every box empty.
    return std::max(1, std::min(height / reference_height, width / screen_width));
}

std::vector<std::string> wrap_text(const std::string &text, std::size_t columns) {
    // With no columns the loop that cuts long words would never take a character off and never
    // end.
    columns = std::max<std::size_t>(columns, 1);
    std::vector<std::string> lines{""};
    std::size_t length = 0; // of the last line, in characters
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(start, end - start);
        // After the last word this passes text.size(), which ends the loop.
        start = end + 1;
        // Runs of spaces give empty words, so they shrink to a single space.
        if (word.empty())
            continue;
        if (length > 0 && length + 1 + text_length(word) > columns) {
            lines.emplace_back();
            length = 0;
        }
        // A word longer than a line is cut into full lines: with 4 columns, abcdefghij gives abcd,
        // efgh and ij. The last piece leaves its length behind, so the next word can follow it on
        // that line.
        for (;;) {
            const std::vector<std::size_t> starts = character_starts(word);
            const std::size_t room = columns - length - (length > 0 ? 1 : 0);
            if (starts.size() <= room) {
                lines.back() += (length > 0 ? " " : "") + word;
                length += (length > 0 ? 1 : 0) + starts.size();
                break;
            }
            // starts[room] is the byte offset of the first character that doesn't fit, so the cut
            // never splits a UTF-8 sequence.
            lines.back() += (length > 0 ? " " : "") + word.substr(0, starts[room]);
            word.erase(0, starts[room]);
            lines.emplace_back();
            length = 0;
        }
    }
    return lines;
}

std::vector<osd_box> layout_osd(const osd_rect &picture, int scale,
                                const std::vector<std::string> &status,
                                const std::vector<osd_message> &messages) {
    const int advance = (glyph_width + 1) * scale;
    const int room = picture.w - 2 * (margin + padding) * scale;
    // The last glyph needs no gap after it, hence the extra scale. The minimum is taken while the
    // value is still signed, since a negative one would turn into a huge column count.
    const std::size_t columns = std::max(1, (room + scale) / advance);
    std::vector<osd_box> boxes;
    if (!status.empty()) {
        std::vector<std::string> lines;
        for (const std::string &line : status)
            for (const std::string &part : wrap_text(line, columns))
                lines.push_back(part);
        boxes.push_back(text_box(lines, picture.x + margin * scale, picture.y + margin * scale,
                                 scale, widest(lines, scale) + 2 * padding * scale, false));
    }
    // The lower edge of the next box. Going from the newest message to the oldest puts the newest
    // at the bottom.
    int bottom = picture.y + picture.h - margin * scale;
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        std::vector<std::string> lines = wrap_text(message->text, columns);
        if (message->asks_for_key)
            lines.push_back(key_request);
        const int width = widest(lines, scale) + 2 * padding * scale;
        // Needed before the box is made, because it is placed by its lower edge but text_box()
        // takes its top.
        const int tall = box_height(lines.size(), scale);
        osd_box box =
            text_box(lines, picture.x + (picture.w - width) / 2, bottom - tall, scale, width, true);
        box.opacity = message->opacity;
        boxes.push_back(box);
        bottom -= tall + box_gap * scale;
    }
    return boxes;
}
