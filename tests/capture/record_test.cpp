// Recordings and dumps made on the output threads: the same files as on the demo's own thread,
// complete however the program ends, and nothing at all when they cannot be written.
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Two scenes, both palettes of the flight's first mode and the wave's.
const std::vector<std::string> two_scenes = {"--keys", "esc@150", "--frames", "220"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string> &more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

bool is_whole_gif(const bytes &file) {
    return file.size() > 800 && std::string(file.begin(), file.begin() + 6) == "GIF89a" &&
           file.back() == 0x3B;
}

TEST(output_threads, give_the_same_gif_and_dumps_as_the_demos_own_thread) {
    const auto data = make_data_dir();
    const auto dir = make_temp_dir();
    const auto args = with(two_scenes, {"--dump-frames", "1-220", "--dump-raw"});
    const auto one = run_vuelo(data, with(args, {"--jobs", "1", "--record", dir + "/1.gif"}));
    const auto many = run_vuelo(data, with(args, {"--jobs", "5", "--record", dir + "/5.gif"}));
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(many.status, 0) << many.err;
    const auto gif = read_file(dir + "/1.gif");
    EXPECT_TRUE(is_whole_gif(gif));
    EXPECT_TRUE(read_file(dir + "/5.gif") == gif);
    ASSERT_EQ(list_dir(one.dump), list_dir(many.dump));
    EXPECT_EQ(list_dir(one.dump).size(), 3u * 220);
    for (const auto &name : list_dir(one.dump))
        ASSERT_TRUE(read_file(one.dump + "/" + name) == read_file(many.dump + "/" + name)) << name;
    EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"1.gif", "5.gif"}));
}

// Every way the program ends from inside the demo: its own end (Esc, then a key in the wave
// scene), --frames, Ctrl-C typed and a fatal failure (mode 2's colour map is short, and the
// message is answered). Each recording on five threads is the one recorded on the demo's thread.
TEST(output_threads, finish_the_recording_however_the_demo_ends) {
    const struct {
        const char *way;
        std::vector<std::string> args;
        int status;
    } ways[] = {
        {"the demo's end", {"--keys", "esc@100,x@180"}, 0},
        {"--frames", {"--frames", "150"}, 0},
        {"Ctrl-C", {"--keys", "0x03@120"}, 0},
        {"a fatal failure", {"--keys", "amp@90"}, 1},
    };
    const auto data = make_data_dir({{"colores.raw", bytes(100, 1)}});
    for (const auto &w : ways) {
        const auto dir = make_temp_dir();
        const auto one = run_vuelo(data, with(w.args, {"--jobs", "1", "--record", dir + "/1.gif"}));
        const auto many =
            run_vuelo(data, with(w.args, {"--jobs", "5", "--record", dir + "/5.gif"}));
        EXPECT_EQ(one.status, w.status) << w.way << one.err;
        EXPECT_EQ(many.status, w.status) << w.way << many.err;
        const auto gif = read_file(dir + "/1.gif");
        EXPECT_TRUE(is_whole_gif(gif)) << w.way;
        EXPECT_TRUE(read_file(dir + "/5.gif") == gif) << w.way;
        EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"1.gif", "5.gif"})) << w.way;
    }
}

// A run with no end, stopped by a signal while frames are still being encoded: once frame 30's
// dump shows the run is well under way.
TEST(output_threads, finish_the_recording_when_a_signal_ends_the_run) {
    const auto data = make_data_dir();
    const auto dir = make_temp_dir();
    for (const int signal : {SIGTERM, SIGINT}) {
        const auto path = dir + "/run.gif";
        const auto dump = make_temp_dir();
        const pid_t pid = start_program({"--headless", "--data", data, "--record", path,
                                         "--dump-frames", "30", "--dump-dir", dump});
        EXPECT_TRUE(wait_for_file(dump + "/frame-000030.png", pid)) << strsignal(signal);
        EXPECT_EQ(stop_program(pid, signal), 0) << strsignal(signal);
        EXPECT_TRUE(is_whole_gif(read_file(path))) << strsignal(signal);
        EXPECT_EQ(list_dir(dir), std::vector<std::string>{"run.gif"});
        fs::remove(path);
    }
}

// Each format on one thread and on several: the disk fills up part way through the run.
TEST(recording, the_disk_refusing_it_leaves_nothing) {
    const auto data = make_data_dir();
    std::vector<std::string> names = {"run.gif"};
    if (VUELO_VIDEO)
        names.insert(names.end(), {"run.mp4", "run.mkv"});
    for (const auto &name : names) {
        for (const char *jobs : {"1", "5"}) {
            const auto dir = make_temp_dir();
            const auto path = dir + "/" + name;
            run_result run;
            {
                const file_size_limit limit(100000);
                run = run_vuelo(data, with(two_scenes, {"--jobs", jobs, "--record", path}));
            }
            EXPECT_EQ(run.status, 2) << name << " " << jobs;
            EXPECT_EQ(run.err, "vuelo: cannot write '" + path + "': File too large\n") << jobs;
            EXPECT_EQ(list_dir(dir), std::vector<std::string>{}) << name << " " << jobs;
        }
    }
}

TEST(output_threads, a_timedemo_runs_on_one_thread) {
    const auto data = make_data_dir();
    const auto run = run_vuelo(data, {"--timedemo", "--frames", "5", "--jobs", "4"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vuelo: --timedemo runs on one thread, so it takes no --jobs above 1\n");
    EXPECT_EQ(run_vuelo(data, {"--timedemo", "--frames", "5", "--jobs", "1"}).status, 0);
}

} // namespace

namespace {

struct bad_name_case {
    const char *name;
    const char *why; // after "cannot record 'PATH': "
};

const char *const no_format =
    "the name must end in .gif (animated GIF), .mp4 (H.264 video) or .mkv (lossless video)";
const char *const no_video = "this build of vuelo has no video recording (it was built without "
                             "FFmpeg); .gif still works";

TEST(recording, a_name_of_no_format_it_records_is_refused_before_anything_runs) {
    const bad_name_case cases[] = {
        {"run.avi", no_format},
        {"run", no_format},
        {"run.gif.txt", no_format},
        {"run.mp4/", no_format},
        {"run.mp4", VUELO_VIDEO ? nullptr : no_video},
        {"run.MKV", VUELO_VIDEO ? nullptr : no_video},
    };
    const auto data = make_data_dir();
    for (const auto &c : cases) {
        if (!c.why)
            continue;
        const auto dir = make_temp_dir();
        const auto path = dir + "/" + c.name;
        const auto run = run_vuelo(data, {"--frames", "3", "--record", path});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, "vuelo: cannot record '" + path + "': " + c.why + "\n") << c.name;
        EXPECT_EQ(list_dir(dir), std::vector<std::string>{}) << c.name;
    }
}

// The window's look is drawn into a .mp4 only when asked; the line that names any other
// recording says so when the look is one it does not have. Asking where nothing can be drawn is
// refused.
TEST(recording, says_when_the_windows_look_is_not_in_it) {
    const struct {
        const char *name; // of the recording, or empty for none
        std::vector<std::string> args;
        bool video;
        const char *said; // after "vuelo: recorded 'PATH': N frames, S s, SIZE", or a refusal
        int status;
    } cases[] = {
        {"run.gif", {}, false, "\n", 0},
        {"run.gif", {"--look", "crt"}, false, " (the crt look is the window's only)\n", 0},
        {"run.mkv", {"--look", "crt"}, true, " (the crt look is the window's only)\n", 0},
        {"run.mp4", {"--look", "crt"}, true, " (the crt look is the window's only)\n", 0},
        {"run.mp4", {"--look", "crt", "--record-look"}, true, "\n", 0},
        {"run.mp4", {"--look", "sharp", "--record-look"}, true, "\n", 0},
        {"run.gif",
         {"--look", "crt", "--record-look"},
         false,
         "cannot record 'PATH': --record-look draws a .mp4 only; a .gif and a .mkv keep the "
         "screen's pixels\n",
         2},
        {"",
         {"--record-look"},
         false,
         "--record-look draws the .mp4 that --record names, and this run records none\n",
         2},
    };
    const auto data = make_data_dir();
    for (const auto &c : cases) {
        if (c.video && !VUELO_VIDEO)
            continue;
        const auto dir = make_temp_dir();
        const auto path = dir + "/" + c.name;
        auto args = with(c.args, {"--frames", "10"});
        if (*c.name)
            args = with(args, {"--record", path});
        const auto run = run_vuelo(data, args);
        const auto why = std::string(c.name) + " " + (c.args.empty() ? "" : c.args.back());
        EXPECT_EQ(run.status, c.status) << why << ": " << run.err;
        std::string said = c.said;
        if (const auto at = said.find("PATH"); at != std::string::npos)
            said.replace(at, 4, path);
        if (c.status == 0) {
            const auto end = run.err.find(" kB");
            ASSERT_NE(end, std::string::npos) << why << ": " << run.err;
            EXPECT_EQ(run.err.substr(end + 3), said) << why;
        } else {
            EXPECT_EQ(run.err, "vuelo: " + said) << why;
            EXPECT_EQ(list_dir(dir), std::vector<std::string>{}) << why;
        }
    }
}

#if VUELO_VIDEO

class video : public testing::Test {
  protected:
    // The video stream's properties, as key=value lines, with its frames counted by decoding.
    std::map<std::string, std::string> probe(const std::string &path) {
        const auto run = run_command(
            ffprobe, {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=codec_name,pix_fmt,width,height,r_frame_rate,avg_frame_rate,"
                      "nb_read_frames,display_aspect_ratio",
                      "-of", "default=noprint_wrappers=1", path});
        EXPECT_EQ(run.status, 0) << run.err;
        std::map<std::string, std::string> values;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            if (const auto eq = line.find('='); eq != std::string::npos)
                values[line.substr(0, eq)] = line.substr(eq + 1);
        return values;
    }

    const std::string ffmpeg = VUELO_FFMPEG, ffprobe = VUELO_FFPROBE;
};

// Frame N of the screen, each pixel its DAC colour widened to 8 bits a component.
bytes widened_rgb(const dumped_frame &frame) {
    bytes rgb;
    rgb.reserve(64000 * 3);
    for (const std::uint8_t index : frame.pixels)
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t v = frame.dac.at(index * 3 + c);
            rgb.push_back(static_cast<std::uint8_t>(v << 2 | v >> 4));
        }
    return rgb;
}

TEST_F(video, mkv_gives_back_every_frame_exactly) {
    const auto dir = make_temp_dir();
    const auto path = dir + "/run.mkv";
    // Two palettes of the flight and the wave's.
    const auto run =
        run_vuelo(make_data_dir(), {"--frames", "300", "--keys", "amp@60,esc@200", "--dump-frames",
                                    "1-300", "--dump-raw", "--record", path});
    ASSERT_EQ(run.status, 0) << run.err;
    auto info = probe(path);
    EXPECT_EQ(info["codec_name"], "ffv1");
    EXPECT_EQ(info["width"] + "x" + info["height"], "320x200");
    EXPECT_EQ(info["display_aspect_ratio"], "4:3");
    EXPECT_EQ(info["nb_read_frames"], "300");
    EXPECT_EQ(info["r_frame_rate"], "70/1");
    const auto decoded = run_command(
        ffmpeg, {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    ASSERT_EQ(decoded.out.size(), 300u * 64000 * 3);
    for (long n = 1; n <= 300; ++n) {
        const auto expected = widened_rgb(read_dump(run, n));
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(),
                               decoded.out.begin() + (n - 1) * 64000 * 3,
                               [](std::uint8_t a, char b) { return a == std::uint8_t(b); }))
            << "frame " << n;
    }
}

// Every frame against the screen scaled up nearest-neighbour in RGB and converted to the video's
// yuv420p as FFmpeg converts by default: what the codec lost, frame by frame. The build's data
// set gives the frames a person records (the fixture's palettes are noise, on purpose).
// The default, for sharing, keeps ten seconds under 10 MB; --quality high keeps every frame
// above 40 dB.
TEST_F(video, mp4_keeps_every_frame_at_the_run_rate_close_to_the_scaled_screen) {
    for (const bool high : {false, true}) {
        const auto dir = make_temp_dir();
        const auto path = dir + "/run.mp4";
        const auto run = run_vuelo(
            VUELO_DEFAULT_DATA, {"--frames", "700", "--keys", "amp@300,esc@500", "--dump-frames",
                                 "1-700", "--record", path, "--quality", high ? "high" : "share"});
        ASSERT_EQ(run.status, 0) << run.err;
        if (!high) {
            EXPECT_LE(fs::file_size(path), 10000000u);
        }
        auto info = probe(path);
        EXPECT_EQ(info["codec_name"], "h264");
        EXPECT_EQ(info["pix_fmt"], "yuv420p");
        EXPECT_EQ(info["width"] + "x" + info["height"], "960x720");
        EXPECT_EQ(info["nb_read_frames"], "700");
        EXPECT_EQ(info["r_frame_rate"], "70/1");
        EXPECT_EQ(info["avg_frame_rate"], "70/1");

        // psnr's line for each frame, the video ([0:v]) against the dumps ([1:v]) through `graph`.
        const auto psnr_lines = [&](const std::string &graph) {
            const auto stats = dir + "/psnr.log";
            const auto compared = run_command(
                ffmpeg,
                {"-v", "error", "-i", path, "-framerate", "70", "-i", run.dump + "/frame-%06d.png",
                 "-lavfi", graph + "psnr=shortest=1:stats_file=" + stats, "-f", "null", "-"});
            EXPECT_EQ(compared.status, 0) << compared.err;
            std::vector<std::string> lines;
            std::ifstream in(stats);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines;
        };
        // The number after `name` in a psnr line.
        const auto field = [](const std::string &line, const std::string &name) {
            const auto at = line.find(name);
            EXPECT_NE(at, std::string::npos) << line;
            return at == std::string::npos ? 0.0 : std::stod(line.substr(at + name.size()));
        };

        const auto frames =
            psnr_lines("[1:v]scale=960:720:flags=neighbor,format=rgb24[screen];[0:v][screen]");
        ASSERT_EQ(frames.size(), 700u);
        double sum = 0;
        for (const std::string &line : frames) {
            const double psnr = field(line, "psnr_avg:");
            sum += psnr;
            EXPECT_GE(psnr, high ? 40.0 : 30.0) << line;
        }
        EXPECT_GE(sum / 700, high ? 44.0 : 40.0);

        // The flat dark sky of the top left corner (screen rows 0-22, columns 0-218, colour 0 in
        // every frame of this run): blocks skipped early would leave it older frames' colours
        // and edges, about 55 dB (luma PSNR) against the 65 it keeps.
        const std::string sky = "crop=656:80:0:0";
        const auto sky_frames = psnr_lines("[0:v]format=yuv420p," + sky +
                                           "[video];[1:v]scale=960:720:flags=neighbor,format=rgb24,"
                                           "format=yuv420p," +
                                           sky + "[screen];[video][screen]");
        ASSERT_EQ(sky_frames.size(), 700u);
        double sky_error = 0;
        for (const std::string &line : sky_frames)
            sky_error += field(line, "mse_y:");
        // The luma PSNR of the error over all the frames, since most frames alone are exact.
        const double sky_psnr = 10 * std::log10(255.0 * 255.0 * 700 / sky_error);
        EXPECT_GE(sky_psnr, 58.0) << (high ? "--quality high" : "--quality share");
    }
}

TEST_F(video, mp4_takes_the_windows_size) {
    const struct {
        std::vector<std::string> args;
        const char *size;
    } cases[] = {
        {{}, "960x720"},
        {{"--scale", "2"}, "640x480"},
        {{"--scale", "2", "--no-aspect"}, "640x400"},
        {{"--scale", "1"}, "320x240"},
    };
    const auto data = make_data_dir();
    for (const auto &c : cases) {
        const auto path = make_temp_dir() + "/run.mp4";
        const auto run = run_vuelo(data, with(c.args, {"--frames", "10", "--record", path}));
        ASSERT_EQ(run.status, 0) << run.err;
        auto info = probe(path);
        EXPECT_EQ(info["width"] + "x" + info["height"], c.size);
        EXPECT_EQ(info["nb_read_frames"], "10");
    }
}

// With --record-look the .mp4 is the window's picture: in the crt look at three screen rows a
// mode 13h row, the last of each is dark, as between scanlines; without it, as the screen.
TEST_F(video, mp4_takes_the_windows_crt_look_when_asked) {
    const auto data = make_data_dir();
    for (const bool asked : {true, false}) {
        const auto path = make_temp_dir() + "/run.mp4";
        auto args = std::vector<std::string>{"--frames", "10",       "--look",      "crt",
                                             "--scale",  "3",        "--no-aspect", "--quality",
                                             "high",     "--record", path};
        if (asked)
            args.push_back("--record-look");
        const auto run = run_vuelo(data, args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto luma =
            run_command(ffmpeg, {"-v", "error", "-i", path, "-vf", "select=eq(n\\,9)", "-frames:v",
                                 "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
        ASSERT_EQ(luma.out.size(), 960u * 600) << luma.err;
        // Above black (16), the rows between scanlines against the rows just above them.
        double gaps = 0, rows = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 960; ++x) {
                const double above_black = std::uint8_t(luma.out[y * 960 + x]) - 16.0;
                if (y % 3 == 2)
                    gaps += above_black;
                else if (y % 3 == 1)
                    rows += above_black;
            }
        if (asked) {
            EXPECT_LT(gaps, 0.6 * rows);
        } else {
            EXPECT_GT(gaps, 0.9 * rows);
        }
    }
}

TEST_F(video, fps_sets_the_rate_and_a_signal_still_leaves_a_whole_file) {
    const auto data = make_data_dir();
    for (const char *name : {"run.mp4", "run.mkv"}) {
        const auto dir = make_temp_dir();
        const auto path = dir + "/" + name;
        const auto dump = make_temp_dir();
        const pid_t pid = start_program({"--headless", "--data", data, "--fps", "50", "--record",
                                         path, "--dump-frames", "40", "--dump-dir", dump});
        EXPECT_TRUE(wait_for_file(dump + "/frame-000040.png", pid)) << name;
        EXPECT_EQ(stop_program(pid, SIGTERM), 0) << name;
        EXPECT_EQ(list_dir(dir), std::vector<std::string>{name});
        auto info = probe(path);
        EXPECT_EQ(info["r_frame_rate"], "50/1") << name;
        // Every frame before the dumped one is in the video (the signal may come between frame
        // 40's dump and its recording).
        EXPECT_GE(std::stol(info["nb_read_frames"]), 39) << name;
        const auto decoded = run_command(ffmpeg, {"-v", "error", "-i", path, "-f", "null", "-"});
        EXPECT_EQ(decoded.status, 0) << name;
        EXPECT_EQ(decoded.err, "") << name;
    }
}

// Every recording ends with one line that says where it went and what it holds.
TEST_F(video, each_recording_ends_with_a_line_naming_its_file) {
    const auto data = make_data_dir();
    for (const char *name : {"run.gif", "run.mp4", "run.mkv"}) {
        const auto path = make_temp_dir() + "/" + name;
        const auto run = run_vuelo(data, {"--frames", "140", "--record", path});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string start = "vuelo: recorded '" + path + "': ";
        EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
        const auto frames = std::string(name) == "run.gif" ? "70 frames" : "140 frames";
        EXPECT_NE(run.err.find(frames + std::string(", 2.00 s, ")), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

#endif

} // namespace
