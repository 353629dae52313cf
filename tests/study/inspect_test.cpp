// --inspect over every pixel of whole frames of the real program on the full data set: each
// record's values give the byte the frame holds, by the rules of the drawing it names, and the
// landscape's agree with the plain march.
#include "display/display.h"
#include "reference/plain_terrain.h"
#include "resources/resources.h"
#include "support.h"
#include "terrain/render_terrain.h"
#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string data = VUELO_DEFAULT_DATA;

// One record: its keys in order, and its values by key (arrays as several values).
struct record {
    std::vector<std::string> keys;
    std::map<std::string, std::vector<double>> numbers;
    std::string drawn_by;
    double operator[](const std::string &key) const { return numbers.at(key).at(0); }
    double at(const std::string &key, int i) const { return numbers.at(key).at(i); }
};

record parse_record(const std::string &line) {
    record r;
    static const std::regex field(R"re("([a-z_]+)":("[a-z]+"|\[[-0-9,]*\]|[-0-9.e]+))re");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), field);
         it != std::sregex_iterator(); ++it) {
        const std::string key = (*it)[1], value = (*it)[2];
        r.keys.push_back(key);
        if (value[0] == '"') {
            r.drawn_by = value.substr(1, value.size() - 2);
            continue;
        }
        std::string digits = value[0] == '[' ? value.substr(1, value.size() - 2) : value;
        std::stringstream items(digits);
        for (std::string item; std::getline(items, item, ',');)
            r.numbers[key].push_back(std::strtod(item.c_str(), nullptr));
    }
    return r;
}

const std::map<std::string, std::vector<std::string>> keys_of = {
    {"terrain",
     {"frame", "x", "y", "index", "dac", "drawn_by", "drawn_in", "row_step", "step", "t",
      "ray_height", "cell", "height", "colour", "mode"}},
    {"sky", {"frame", "x", "y", "index", "dac", "drawn_by", "drawn_in", "row_step"}},
    {"cube", {"frame", "x", "y", "index", "dac", "drawn_by", "drawn_in", "line"}},
    {"wave", {"frame", "x", "y", "index", "dac", "drawn_by", "drawn_in", "picture", "shift"}},
    {"none", {"frame", "x", "y", "index", "dac", "drawn_by"}},
};

// The keys the demo reads: mode 1 after frame 5, mode 2 after frame 10, ESC after frame 20, so
// the flight ends with frame 21 and the wave scene begins with frame 22.
const std::vector<std::string> run_keys = {"--keys", "0xfa@5,0x26@10,esc@20"};

struct inspected_frame {
    long frame;
    std::vector<record> records; // by pixel, y * 320 + x
    dumped_frame shown;
};

// Every pixel of `frame` inspected, a band of rows a run (the whole screen's options would not fit
// on one command line), its frame dumped beside, and the same frame of a run without --inspect.
inspected_frame inspect_every_pixel(long frame) {
    std::vector<std::string> args = run_keys;
    const std::string dump = std::to_string(frame);
    for (const char *a : {"--frames", dump.c_str(), "--dump-frames", dump.c_str(), "--dump-raw"})
        args.push_back(a);
    const run_result plain = run_vuelo(data, args);
    inspected_frame f{frame, std::vector<record>(64000), read_dump(plain, frame)};
    constexpr int band = 40;
    int count = 0;
    for (int top = 0; top < 200; top += band) {
        std::vector<std::string> inspecting = args;
        for (int y = top; y < top + band; ++y)
            for (int x = 0; x < 320; ++x)
                inspecting.push_back("--inspect=" + dump + ":" + std::to_string(x) + "," +
                                     std::to_string(y));
        const run_result run = run_vuelo(data, inspecting);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_dump(run, frame).pixels, f.shown.pixels) << "--inspect changed the frame";
        const bytes file = read_file(run.dump + "/inspect.jsonl");
        std::stringstream lines(std::string(file.begin(), file.end()));
        for (std::string line; std::getline(lines, line); ++count) {
            record r = parse_record(line);
            EXPECT_EQ(r.keys, keys_of.at(r.drawn_by)) << line;
            EXPECT_EQ(r["frame"], frame);
            const int at = static_cast<int>(r["y"] * 320 + r["x"]);
            const int index = f.shown.pixels[at];
            EXPECT_EQ(r["index"], index) << line;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(r.at("dac", c), f.shown.dac[index * 3 + c]) << line;
            f.records[at] = std::move(r);
        }
    }
    EXPECT_EQ(count, 64000);
    return f;
}

bytes map_file(const std::string &name) {
    bytes map = read_file(data + "/" + name);
    map.resize(65536, 0); // cell (255, 255) is never in the file; its block is zero-filled
    return map;
}

// Each landscape pixel is the shading of its colour-map byte at its t in its mode, and the map
// under the ray rose above it; the cell's height and colour are the maps' bytes there.
void check_landscape(const inspected_frame &f, int mode, const bytes &colours) {
    const bytes heights = map_file("alturas.dat");
    std::set<std::string> writers;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const record &r = f.records[y * 320 + x];
            writers.insert(r.drawn_by);
            const std::string where = "pixel " + std::to_string(x) + "," + std::to_string(y);
            if (r.drawn_by != "none") {
                EXPECT_EQ(r["drawn_in"], f.frame) << where;
            }
            if (r.drawn_by == "terrain" || r.drawn_by == "sky") {
                EXPECT_EQ(r["row_step"], 200 - y) << where;
            }
            if (r.drawn_by == "sky") {
                EXPECT_EQ(r["index"], 0) << where;
            }
            if (r.drawn_by == "cube") {
                EXPECT_EQ(r["index"], 255) << where;
                // The point is one that the record's segment draws.
                std::vector<uint8> scratch(64000, 0);
                demo_resources.frame_buffer = scratch.data();
                draw_line(r.at("line", 0), r.at("line", 1), r.at("line", 2), r.at("line", 3), 1);
                demo_resources = {};
                EXPECT_EQ(scratch[y * 320 + x], 1) << where;
            }
            if (r.drawn_by != "terrain")
                continue;
            const int cx = r.at("cell", 0), cz = r.at("cell", 1);
            EXPECT_EQ(r["mode"], mode) << where;
            EXPECT_EQ(r["height"], heights[cz * 256 + cx]) << where;
            EXPECT_EQ(r["colour"], colours[cz * 256 + cx]) << where;
            EXPECT_GT(r["height"], r["ray_height"]) << where;
            EXPECT_EQ(r["t"], step_parameter(r["step"] + 1)) << where;
            EXPECT_EQ(shade(mode, r["colour"], r["t"]) & 255, r["index"]) << where;
        }
    }
    EXPECT_EQ(writers, (std::set<std::string>{"terrain", "sky", "cube"}));
}

// The flight's state at frame `frame` (keys do not move the camera): its clock and sideways offset.
void flight_state(long frame, int16 &clock, int16 &camera_x) {
    clock = 0;
    camera_x = 0;
    for (long n = 1; n <= frame; ++n) {
        clock = static_cast<int16>(clock + 2);
        camera_x = next_camera_x(clock, camera_x);
    }
}

// The landscape's records of a few columns, row step by row step, against the plain march.
void check_against_plain_march(const inspected_frame &f, const bytes &colours) {
    bytes heights = map_file("alturas.dat");
    bytes colour_map = colours;
    demo_resources.height_map = heights.data();
    demo_resources.colour_map = colour_map.data();
    int16 clock, camera_x;
    flight_state(f.frame, clock, camera_x);
    const auto eye_x = static_cast<plain_int16>(160 + camera_x);
    const auto eye_z = static_cast<plain_int16>(clock - 277);
    for (int j : {0, 1, 100, 159, 160, 161, 260, 319}) {
        double t = 1.0;
        for (int r = 0; r <= 200; ++r) {
            plain_int16 mx, mz;
            t = plain_march_column(eye_x, eye_z, static_cast<plain_int16>(j - 160),
                                   static_cast<plain_int16>(r - 175), t, mx, mz);
            if (r == 0)
                continue;
            const record &rec = f.records[(200 - r) * 320 + j];
            const std::string where =
                "column " + std::to_string(j) + " row step " + std::to_string(r);
            if (rec.drawn_by == "cube")
                continue;
            if (t >= 2.0) {
                EXPECT_EQ(rec.drawn_by, "sky") << where;
                continue;
            }
            ASSERT_EQ(rec.drawn_by, "terrain") << where;
            EXPECT_EQ(rec["t"], t) << where;
            EXPECT_EQ(rec.at("cell", 0), mx & 255) << where;
            EXPECT_EQ(rec.at("cell", 1), mz & 255) << where;
        }
    }
    demo_resources = {};
}

struct landscape_case {
    long frame;
    int mode;
    const char *colour_file;
};

class inspect_landscape : public testing::TestWithParam<landscape_case> {};

TEST_P(inspect_landscape, records_give_every_byte_and_agree_with_the_plain_march) {
    const auto &c = GetParam();
    const inspected_frame f = inspect_every_pixel(c.frame);
    const bytes colours = map_file(c.colour_file);
    check_landscape(f, c.mode, colours);
    check_against_plain_march(f, colours);
}

INSTANTIATE_TEST_SUITE_P(shading_modes, inspect_landscape,
                         testing::Values(landscape_case{3, 3, "colores.dat"},
                                         landscape_case{8, 1, "colores.dat"},
                                         landscape_case{14, 2, "colores.raw"}),
                         [](const auto &info) {
                             return "mode_" + std::to_string(info.param.mode);
                         });

// Frame 200 is the wave scene's 179th: rows have shifted both ways, so some pixels beside the
// picture keep what earlier frames wrote, and the corners of the screen were never written.
TEST(inspect, wave_records_give_the_pictures_bytes_and_the_frame_that_wrote_them) {
    const long frame = 200;
    const inspected_frame f = inspect_every_pixel(frame);
    const bytes picture = read_file(data + "/sin.raw");
    long older = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const record &r = f.records[y * 320 + x];
            const std::string where = "pixel " + std::to_string(x) + "," + std::to_string(y);
            if (y < 25 || y >= 175 || x < 35 || x >= 275) {
                EXPECT_EQ(r.drawn_by, "none") << where;
            }
            if (r.drawn_by == "none") {
                EXPECT_EQ(r["index"], 0) << where;
                continue;
            }
            ASSERT_EQ(r.drawn_by, "wave") << where;
            const int j = r.at("picture", 0), i = r.at("picture", 1);
            EXPECT_EQ(r["index"], picture.at(i * 200 + j)) << where;
            EXPECT_EQ(x, 55 + j + r["shift"]) << where;
            EXPECT_EQ(y, 25 + i) << where;
            EXPECT_GT(r["drawn_in"], 21) << where;
            EXPECT_LE(r["drawn_in"], frame) << where;
            older += r["drawn_in"] < frame;
        }
    }
    EXPECT_EQ(f.records[0].drawn_by, "none");
    EXPECT_GT(older, 0) << "no pixel kept an earlier frame's write";
}

// Run through unseen up to the frame (--pause-at), the wave's frames are drawn only where a later
// one does not cover them, once that frame is due: each pixel still names the frame that wrote it.
TEST(inspect, frames_passed_through_unseen_keep_the_frames_that_wrote_their_pixels) {
    const long frame = 200;
    const inspected_frame f = inspect_every_pixel(frame);
    std::vector<std::string> args = run_keys;
    args.insert(args.end(), {"--pause-at", "200"});
    for (int y = 20; y < 180; y += 3)
        for (int x = 30; x < 280; ++x)
            args.push_back("--inspect=200:" + std::to_string(x) + "," + std::to_string(y));
    const run_result run = run_vuelo(data, args);
    ASSERT_EQ(run.status, 0) << run.err;
    const bytes file = read_file(run.dump + "/inspect.jsonl");
    std::stringstream lines(std::string(file.begin(), file.end()));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const record r = parse_record(line);
        const record &straight = f.records[static_cast<int>(r["y"] * 320 + r["x"])];
        EXPECT_EQ(r.drawn_by, straight.drawn_by) << line;
        EXPECT_EQ(r.numbers, straight.numbers) << line;
    }
    EXPECT_EQ(count, 54 * 250);
}

} // namespace
