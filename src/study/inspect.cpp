/*
 * Makes the records of how chosen pixels were drawn, for the command line and for a host.
 * inspect_start queues the command line's pixels by frame, and inspect_ask sets the single pixel a
 * host wants. Once a frame is in video memory, inspect_frame_shown joins its screen index, DAC
 * entry and kept source into a JSON record, and drops the request. Command-line records pile up in
 * `records`; the host's goes to `answer`, which inspect_answer hands over once.
 */
#include "study/inspect.h"

#include "command_line/options.h"
#include "mode13h.h"
#include "pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

// The --inspect items whose record is still to be made, by frame, in the order given.
std::map<long, std::vector<inspected_pixel>> pending;
std::vector<std::string> records;
// The pixel a host asked for, by frame; its record, once made.
std::map<long, inspected_pixel> asked;
inspection answer;
// Column of the last ask, -1 before any. It outlives the ask itself, so the cross-section can
// still be read after the answer is made.
int answer_x = -1;

const char *writer_name(pixel_writer by) {
    // Indexed by the enumerator's value, so the names must stay in the order of pixel_writer.
    static const char *const names[] = {"none", "terrain", "sky", "cube", "wave"};
    return names[static_cast<int>(by)];
}

// The shortest text that reads back as the same double (the page's C++ library has no
// std::to_chars for doubles).
std::string exact_number(double value) {
    char text[32];
    // Tries one more digit until the text reads back equal: 1.005 gives "1" up to three digits and
    // stops at four. Seventeen digits identify any double, and that bound also ends the loop for a
    // NaN, which equals nothing.
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (digits == 17 || std::strtod(text, nullptr) == value)
            return text;
    }
}

std::string pair(int a, int b) {
    return "[" + std::to_string(a) + "," + std::to_string(b) + "]";
}

// The cube's segment, its ends' x and y.
std::string segment(const std::int16_t (&line)[4]) {
    return "[" + std::to_string(line[0]) + "," + std::to_string(line[1]) + "," +
           std::to_string(line[2]) + "," + std::to_string(line[3]) + "]";
}

// The record of pixel (x, y) of the screen `screen`, its source and the DAC, as one JSON object.
std::string inspect_record(long frame, int x, int y, const std::uint8_t *screen,
                           const std::uint8_t (*dac)[3], const pixel_source &source) {
    // The screen is row after row, so pixel (160, 150) is byte 150 * 320 + 160 = 48,160. The byte
    // read is also the row of the DAC used below.
    const int index = screen[y * screen_width + x];
    std::string r = "{\"frame\":" + std::to_string(frame) + ",\"x\":" + std::to_string(x) +
                    ",\"y\":" + std::to_string(y) + ",\"index\":" + std::to_string(index) +
                    ",\"dac\":[" + std::to_string(dac[index][0]) + "," +
                    std::to_string(dac[index][1]) + "," + std::to_string(dac[index][2]) +
                    "],\"drawn_by\":\"" + writer_name(source.by) + "\"";
    // A pixel that nothing drew has no source frame, so its record ends after drawn_by.
    if (source.by != pixel_writer::none)
        r += ",\"drawn_in\":" + std::to_string(source.frame);
    switch (source.by) {
    case pixel_writer::terrain:
        r += ",\"row_step\":" + std::to_string(source.row_step) +
             ",\"step\":" + std::to_string(source.step) + ",\"t\":" + exact_number(source.t) +
             ",\"ray_height\":" + std::to_string(source.ray_height) +
             ",\"cell\":" + pair(source.cell[0], source.cell[1]) +
             ",\"height\":" + std::to_string(source.height) +
             ",\"colour\":" + std::to_string(source.colour) +
             ",\"mode\":" + std::to_string(source.mode);
        break;
    case pixel_writer::sky:
        r += ",\"row_step\":" + std::to_string(source.row_step);
        break;
    case pixel_writer::cube:
        r += ",\"line\":" + segment(source.line);
        break;
    case pixel_writer::wave:
        r += ",\"picture\":" + pair(source.picture[0], source.picture[1]) +
             ",\"shift\":" + std::to_string(source.shift);
        break;
    case pixel_writer::none:
        break;
    }
    return r + "}";
}

} // namespace

std::string inspect_summary(int x, int y, const pixel_source &source) {
    std::string line = std::to_string(x) + "," + std::to_string(y) + ": " + writer_name(source.by);
    switch (source.by) {
    case pixel_writer::terrain: {
        char t[32];
        // Three decimals are enough for a title; the record keeps the exact value.
        std::snprintf(t, sizeof t, "%.3f", source.t);
        line += ", t " + std::string(t) + ", height " + std::to_string(source.height) + " / ray " +
                std::to_string(source.ray_height) + ", mode " + std::to_string(source.mode);
        break;
    }
    case pixel_writer::sky:
        line += ", row step " + std::to_string(source.row_step);
        break;
    case pixel_writer::cube:
        line += ", line " + segment(source.line);
        break;
    case pixel_writer::wave:
        line += ", picture " + pair(source.picture[0], source.picture[1]) + ", shift " +
                std::to_string(source.shift);
        break;
    case pixel_writer::none:
        return line;
    }
    return line + ", drawn in " + std::to_string(source.frame);
}

// Everything from an earlier start is dropped first, so starting again queues each command-line
// pixel once.
void inspect_start() {
    pending.clear();
    records.clear();
    asked.clear();
    answer = {};
    answer_x = -1;
    for (const inspected_pixel &p : options().inspects)
        pending[p.frame].push_back(p);
    if (!options().inspects.empty())
        pc_keep_pixel_sources();
}

// Requests are erased once met, so a frame replayed later is wanted again only if a new ask names
// it.
bool inspect_wanted(long frame) {
    return pending.count(frame) != 0 || asked.count(frame) != 0;
}

void inspect_ask(long frame, int x, int y) {
    pc_keep_pixel_sources();
    answer_x = x;
    // Only the latest ask stands, and the old answer is emptied below so that it cannot pass for
    // the new one.
    asked.clear();
    asked[frame] = inspected_pixel{frame, x, y};
    answer = {};
}

std::vector<std::uint8_t> inspect_answer_column() {
    const std::vector<std::uint8_t> &heights = pc_column_heights();
    if (answer_x < 0)
        return {};
    // Heights lie column after column, so the total over the screen width is the samples per
    // column: with 201 of them, column 160 starts at 160 * 201 = 32,160. With no heights kept this
    // is 0 and the result is empty.
    const std::size_t samples = heights.size() / screen_width;
    const auto column = heights.begin() + answer_x * samples;
    return {column, column + samples};
}

inspection inspect_answer() {
    return std::exchange(answer, {});
}

// Must run while the frame's pixels, palette and sources are still in place, since the records
// read all three as they stand now.
void inspect_frame_shown(long frame) {
    if (const auto ask = asked.find(frame); ask != asked.end()) {
        const inspected_pixel &p = ask->second;
        const pixel_source &source = pc_pixel_sources()[p.y * screen_width + p.x];
        answer = {inspect_record(frame, p.x, p.y, machine.video_memory, machine.dac, source),
                  inspect_summary(p.x, p.y, source)};
        // Last, because `p` refers into the entry being erased.
        asked.erase(ask);
    }
    const auto due = pending.find(frame);
    if (due == pending.end())
        return;
    for (const inspected_pixel &p : due->second)
        records.push_back(inspect_record(frame, p.x, p.y, machine.video_memory, machine.dac,
                                         pc_pixel_sources()[p.y * screen_width + p.x]));
    // Keeps a replay of this frame from adding the same records twice.
    pending.erase(due);
}

const std::vector<std::string> &inspect_records() {
    return records;
}
