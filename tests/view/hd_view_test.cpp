// The hd view from outside: its geometry for the shapes that matter; --view and --size refused in
// one line with status 2 before anything runs, and a view too large for the memory a run may take;
// a run in the hd view is the exact run (video memory, DAC, console, key log) with its pictures
// output in place of the frame: dumps' PNGs, GIF, MP4 and MKV at --size, the lossless ones holding
// the PNGs' colours; and the timedemo's report saying what it drew.
#include "command_line/view_option.h"
#include "support.h"
#include "view/hd_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string default_data = VUELO_DEFAULT_DATA;

TEST(hd_view_of, fills_the_height_when_wider_than_4_3_and_bars_the_rest) {
    const struct {
        int width, height, top, rows, pitch;
        double scale;
    } cases[] = {
        {1920, 1080, 0, 1080, 1920, 4.5},    {2560, 1080, 0, 1080, 2560, 4.5},
        {1440, 1080, 0, 1080, 1472, 4.5},    {320, 240, 0, 240, 320, 1.0},
        {1080, 1440, 315, 810, 1088, 3.375}, {1366, 768, 0, 768, 1408, 3.2},
        {7680, 4320, 0, 4320, 7680, 18.0},   {100, 1, 0, 1, 128, 1 / 240.0},
    };
    for (const auto &c : cases) {
        const hd_view view = hd_view_of(c.width, c.height);
        EXPECT_EQ(view.top, c.top) << c.width << "x" << c.height;
        EXPECT_EQ(view.rows, c.rows) << c.width << "x" << c.height;
        EXPECT_EQ(view.pitch, c.pitch) << c.width << "x" << c.height;
        EXPECT_EQ(hd_scale(view), c.scale) << c.width << "x" << c.height;
        // The original's centre column and its top left corner.
        EXPECT_EQ(hd_x(view, 160), c.width / 2.0);
        EXPECT_EQ(hd_y(view, 0), c.top);
        EXPECT_EQ(hd_y(view, 200), c.top + c.rows);
    }
}

// Bytes of a file from `at`, big-endian (PNG) or little-endian (GIF).
unsigned big_endian(const bytes &file, std::size_t at) {
    return file.at(at) << 24 | file.at(at + 1) << 16 | file.at(at + 2) << 8 | file.at(at + 3);
}
unsigned little_endian_16(const bytes &file, std::size_t at) {
    return file.at(at) | file.at(at + 1) << 8;
}

std::string png_name(const run_result &run, long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld.png", frame);
    return run.dump + name;
}

TEST(hd_options, bad_views_and_sizes_are_one_line_and_status_2_before_anything_runs) {
    const std::vector<std::vector<std::string>> cases{
        {"--view", "HD"},
        {"--view", ""},
        {"--view", "exact,hd"},
        {"--view", "hd", "--size", "0x100"},
        {"--view", "hd", "--size", "100x0"},
        {"--view", "hd", "--size", "-5x10"},
        {"--view", "hd", "--size", "abcx100"},
        {"--view", "hd", "--size", "1920x"},
        {"--view", "hd", "--size", "1920"},
        {"--view", "hd", "--size", "1920x1080x2"},
        {"--view", "hd", "--size", "1920 x 1080"},
        {"--view", "hd", "--size", "+1920x1080"},
        {"--view", "hd", "--size", "7681x1080"},
        {"--view", "hd", "--size", "1920x4321"},
        {"--view", "hd", "--size", "99999999999x1"},
        {"--view", "hd", "--size", "1601x100"}, // more than 16 times as wide as tall
        {"--size", "0x0"},
        {"--view", "hd", "--record-fps", "0"},
        {"--view", "hd", "--record-fps", "-60"},
        {"--view", "hd", "--record-fps", "sixty"},
        {"--view", "hd", "--record-fps", "59.94"},
        {"--view", "hd", "--record-fps", "1001"},
        {"--view", "hd", "--record-fps", ""},
        {"--record-fps", "60"}, // the exact view records its frames
    };
    for (const auto &args : cases) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--frames", "1", "--dump-frames", "1"});
        const auto run = run_vuelo(default_data, all);
        const std::string what = args.back();
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_EQ(run.out, "") << what;
        ASSERT_FALSE(run.err.empty()) << what;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_TRUE(list_dir(run.dump).empty()) << what;
    }
}

// A view is refused when its picture and tables need more than a run may take (the machine's
// memory, or a limit's): 7680 x 4320 needs a little over 132 MiB.
TEST(hd_options, a_view_larger_than_the_memory_a_run_may_take_is_refused) {
    EXPECT_EQ(view_memory_error(7680, 4320, 132u << 20),
              "--size 7680x4320 needs 133 MiB for the hd view, more than the 132 MiB this run may "
              "take");
    EXPECT_EQ(view_memory_error(7680, 4320, 133u << 20), "");
    EXPECT_EQ(view_memory_error(1920, 1080, 10u << 20), "");
    EXPECT_NE(view_memory_error(1920, 1080, 9u << 20), "");
}

// All three modes, both scenes: the keys, the console, the key log and every byte of video memory
// and the DAC are the exact run's; only the PNGs are the view's, indexed, at its size.
TEST(hd_runs, are_the_exact_run_with_the_views_pictures_in_its_place) {
    const std::vector<std::string> common = {"--keys", "amp@40,middot@80,iquest@120,esc@160,x@230",
                                             "--dump-frames",
                                             "1,39-41,79-81,119-121,159-162,229,230", "--dump-raw"};
    const auto dir = make_temp_dir();
    auto exact_args = common, hd_args = common;
    exact_args.insert(exact_args.end(), {"--save-keys", dir + "/exact.keys"});
    hd_args.insert(hd_args.end(),
                   {"--view", "hd", "--size", "2560x1080", "--save-keys", dir + "/hd.keys"});
    const auto exact = run_vuelo(default_data, exact_args);
    const auto hd = run_vuelo(default_data, hd_args);
    ASSERT_EQ(exact.status, 0) << exact.err;
    ASSERT_EQ(hd.status, 0) << hd.err;
    EXPECT_EQ(hd.out, exact.out);
    EXPECT_EQ(read_file(dir + "/hd.keys"), read_file(dir + "/exact.keys"));
    ASSERT_EQ(list_dir(hd.dump), list_dir(exact.dump));
    for (const auto &name : list_dir(exact.dump)) {
        if (name.size() > 4 && name.substr(name.size() - 4) == ".png")
            continue;
        ASSERT_TRUE(read_file(hd.dump + "/" + name) == read_file(exact.dump + "/" + name)) << name;
    }
    for (long frame : {1, 120, 230}) {
        const bytes png = read_file(png_name(hd, frame));
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(big_endian(png, 16), 2560u) << frame;
        EXPECT_EQ(big_endian(png, 20), 1080u) << frame;
        EXPECT_EQ(png.at(24), 8) << frame;
        EXPECT_EQ(png.at(25), 3) << frame; // indexed, through the PLTE that is the DAC
    }
}

// The extremes of the sizes taken: a pixel, a column, a row, the widest; flight and wave.
TEST(hd_runs, draw_every_size_from_a_pixel_to_the_widest) {
    for (const auto &[width, height] :
         {std::pair{1, 1}, {1, 4320}, {16, 1}, {2, 3}, {7680, 480}, {1366, 768}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const auto run = run_vuelo(default_data, {"--view", "hd", "--size", size, "--keys", "esc@3",
                                                  "--frames", "6", "--dump-frames", "3,6"});
        ASSERT_EQ(run.status, 0) << size << ": " << run.err;
        for (long frame : {3, 6}) {
            const bytes png = read_file(png_name(run, frame));
            ASSERT_GT(png.size(), 33u) << size;
            EXPECT_EQ(big_endian(png, 16), unsigned(width)) << size;
            EXPECT_EQ(big_endian(png, 20), unsigned(height)) << size;
        }
    }
}

// The RGB bytes of a picture file as ImageMagick reads it (`which` picks a GIF's frame).
bytes rgb_of(const std::string &file) {
    const auto run = run_command("/usr/bin/convert", {file, "-depth", "8", "rgb:-"});
    return bytes(run.out.begin(), run.out.end());
}

// An odd size: H.264's 4:2:0 colour takes a column and a row more; the others are its own.
TEST(hd_runs, record_their_pictures_at_the_size) {
    const auto dir = make_temp_dir();
    const std::vector<std::string> args = {"--view",        "hd",    "--size",       "427x241",
                                           "--keys",        "esc@8", "--frames",     "12",
                                           "--dump-frames", "1,11",  "--record-fps", "70"};
    const auto gif = run_vuelo(default_data, [&] {
        auto a = args;
        a.insert(a.end(), {"--record", dir + "/run.gif"});
        return a;
    }());
    ASSERT_EQ(gif.status, 0) << gif.err;
    const bytes file = read_file(dir + "/run.gif");
    ASSERT_GT(file.size(), 10u);
    EXPECT_EQ(little_endian_16(file, 6), 427u);
    EXPECT_EQ(little_endian_16(file, 8), 241u);
    const bytes first = rgb_of(png_name(gif, 1));
    ASSERT_EQ(first.size(), 427u * 241 * 3);
    EXPECT_TRUE(rgb_of(dir + "/run.gif[0]") == first);
#if VUELO_VIDEO
    for (const char *kind : {"mp4", "mkv"}) {
        const std::string video = dir + "/run." + kind;
        auto a = args;
        a.insert(a.end(), {"--record", video});
        const auto run = run_vuelo(default_data, a);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto probe = run_command(
            VUELO_FFPROBE, {"-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height,sample_aspect_ratio", "-of", "csv=p=0", video});
        // Square pixels, as the view's are.
        EXPECT_EQ(probe.out, std::string(kind) == "mp4" ? "428,242,1:1\n" : "427,241,1:1\n")
            << kind;
        if (std::string(kind) == "mkv") {
            // Lossless: frame 11 of the run is the file's eleventh, the dumped PNG's colours.
            const auto frame = run_command(
                VUELO_FFMPEG, {"-v", "error", "-i", video, "-vf", "select=eq(n\\,10)", "-vframes",
                               "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
            EXPECT_TRUE(bytes(frame.out.begin(), frame.out.end()) == rgb_of(png_name(run, 11)));
        }
    }
#endif
}

#if VUELO_VIDEO
// The pictures of a lossless recording, each width x height RGB.
std::vector<bytes> mkv_pictures(const std::string &file, int width, int height) {
    const auto run = run_command(
        VUELO_FFMPEG, {"-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::size_t size = std::size_t(width) * height * 3;
    std::vector<bytes> pictures;
    for (std::size_t at = 0; at + size <= run.out.size(); at += size)
        pictures.emplace_back(run.out.begin() + at, run.out.begin() + at + size);
    return pictures;
}

// At 70 and 35 pictures a second every picture falls on a frame of the 70 fps demo and is its
// dumped picture, byte for byte, through a mode change and the scene change; at 140 a picture
// between two of the flight's frames is neither, and one between two frames that are not drawn
// alike (a mode key reloads the landscape's colours, the wave follows the flight) is the later's.
TEST(hd_runs, record_a_picture_at_each_moment_between_the_frames) {
    const auto dir = make_temp_dir();
    const std::vector<std::string> common = {
        "--view",        "hd",       "--size", "320x180",       "--keys",
        "amp@10,esc@30", "--frames", "50",     "--dump-frames", "1-50"};
    std::vector<bytes> dumped(51);
    for (const int rate : {70, 35, 140}) {
        const std::string file = dir + "/run" + std::to_string(rate) + ".mkv";
        auto args = common;
        args.insert(args.end(), {"--record-fps", std::to_string(rate), "--record", file});
        const auto run = run_vuelo(default_data, args);
        ASSERT_EQ(run.status, 0) << run.err;
        if (rate == 70)
            for (long n = 1; n <= 50; ++n)
                dumped[n] = rgb_of(png_name(run, n));
        const auto pictures = mkv_pictures(file, 320, 180);
        // 50 frames last 50 / 70 s.
        ASSERT_EQ(pictures.size(), std::size_t((50 * rate + 69) / 70)) << rate;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (i * 70 % rate == 0) {
                const long frame = long(i * 70 / rate) + 1;
                ASSERT_TRUE(pictures[i] == dumped[frame]) << rate << ": picture " << i;
                continue;
            }
            // At 140, picture 2k - 1 lies halfway from frame k to k + 1: the flight is frames
            // 1-31 (the ESC typed after frame 30 is read in frame 31), the wave the rest.
            const long k = long(i + 1) / 2;
            // The key typed after frame 10 is read in frame 11.
            if (k == 10 || k == 31) {
                EXPECT_TRUE(pictures[i] == dumped[k + 1]) << "picture " << i;
            } else if (k < 31) {
                EXPECT_FALSE(pictures[i] == dumped[k]) << "picture " << i;
                EXPECT_FALSE(pictures[i] == dumped[k + 1]) << "picture " << i;
            }
        }
    }
}
#endif

TEST(hd_runs, timedemo_says_the_size_of_the_pictures_it_drew) {
    const auto run = run_vuelo(default_data, {"--view", "hd", "--size", "640x360", "--timedemo",
                                              "--keys", "esc@20", "--frames", "30"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("flight: 21 frames, each with a 640x360 hd picture, "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("wave: 9 frames, each with a 640x360 hd picture, "), std::string::npos)
        << run.out;
}

} // namespace
