// The flight scene's keys and its end, run as the real program; data-file opens are watched with
// inotify to see which files a key made the program load.
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the opens of each file in a directory while it is watched.
struct open_watch {
    // Non-blocking, so the read in opens() fails once the queue is empty instead of hanging there.
    int fd = inotify_init1(IN_NONBLOCK);
    explicit open_watch(const std::string &dir) { inotify_add_watch(fd, dir.c_str(), IN_OPEN); }
    ~open_watch() { close(fd); }
    // Events queue up while the program runs and can be read after it ends. Reading removes them,
    // so a second call counts just the later opens.
    std::map<std::string, int> opens() {
        std::map<std::string, int> counts;
        alignas(inotify_event) char buffer[65536];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<inotify_event *>(p);
                // len is 0 for an event on the directory itself, which carries no name. Otherwise
                // it includes the name's zero padding, so it gives the exact step to the next
                // event.
                if (event->len)
                    ++counts[event->name];
                p += sizeof(inotify_event) + event->len;
            }
        }
        return counts;
    }
};

// Expected values for the tests. make_data_dir writes the same generated content, so a DAC or
// pixel computed from here matches what the program reads.
const auto files = fixture_files();

struct key_case {
    const char *what;
    std::string keys;
    std::map<std::string, int> opens; // data-file opens after start-up's three and p2.act
    bytes dac;                        // the DAC when frame 3 is shown
};

class flight_keys : public testing::TestWithParam<key_case> {};

// A key @n is read in frame n + 1, so keys at 0 and 1 have both taken effect by frame 3.
TEST_P(flight_keys, load_a_mode_only_when_it_changes) {
    const auto &c = GetParam();
    const auto data = make_data_dir();
    // Set after the data files are written, since writing them opens them too and would be
    // counted.
    open_watch watch(data);
    std::vector<std::string> args{"--frames", "3", "--dump-frames", "3", "--dump-raw"};
    if (!c.keys.empty())
        args.insert(args.end(), {"--keys", c.keys});
    const auto run = run_vuelo(data, args);
    ASSERT_EQ(run.status, 0) << run.err;
    auto opens = watch.opens();
    // Takes off one start-up open per file. In "mode 2 then 3" p2.act is opened twice, so 1
    // remains; a file not opened at all would stay at -1 and fail the comparison.
    for (const char *startup : {"dac.dat", "alturas.dat", "colores.dat", "p2.act"})
        if (--opens[startup] == 0)
            opens.erase(startup);
    EXPECT_EQ(opens, c.opens) << c.what;
    EXPECT_EQ(read_dump(run, 3).dac, c.dac) << c.what;
}

// The second byte of Alt+L, 0x26, is also the code of &, so it loads mode 2 just as amp does,
// while 0x48 after a zero changes nothing. The fixture's dac.dat is already below 64, so divisor 1
// leaves it unchanged.
INSTANTIATE_TEST_SUITE_P(
    run_flight, flight_keys,
    testing::Values(key_case{"no key", "", {}, dac_of(files.at("p2.act"), 4)},
                    key_case{"the mode in force", "iquest@0", {}, dac_of(files.at("p2.act"), 4)},
                    key_case{"& twice",
                             "amp@0,amp@1",
                             {{"p4.act", 1}, {"colores.raw", 1}},
                             dac_of(files.at("p4.act"), 4)},
                    key_case{"middle dot",
                             "middot@1",
                             {{"dac.dat", 1}, {"colores.dat", 1}},
                             dac_of(files.at("dac.dat"), 1)},
                    key_case{"mode 2 then 3",
                             "amp@0,iquest@1",
                             {{"p4.act", 1}, {"colores.raw", 1}, {"p2.act", 1}, {"colores.dat", 1}},
                             dac_of(files.at("p2.act"), 4)},
                    key_case{"an arrow key", "0x00@0,0x48@0", {}, dac_of(files.at("p2.act"), 4)},
                    key_case{"Alt+L (0 then 0x26)",
                             "0x00@0,0x26@0",
                             {{"p4.act", 1}, {"colores.raw", 1}},
                             dac_of(files.at("p4.act"), 4)}),
    [](const auto &info) { return test_name(info.param.what); });

// The landscape's columns split between threads: the same frames as on the demo's own thread, in
// each shading mode, on the default data set's hills.
TEST(run_flight, frames_are_the_same_on_any_number_of_threads) {
    const std::vector<std::string> args = {
        "--keys", "middot@30,amp@60", "--frames", "90", "--dump-frames", "1-90", "--dump-raw"};
    std::vector<run_result> runs;
    for (const char *jobs : {"1", "3", "8"}) {
        auto with_jobs = args;
        with_jobs.insert(with_jobs.end(), {"--jobs", jobs});
        runs.push_back(run_vuelo(VUELO_DEFAULT_DATA, with_jobs));
        ASSERT_EQ(runs.back().status, 0) << runs.back().err;
    }
    ASSERT_EQ(list_dir(runs[0].dump).size(), 3u * 90); // a .vga, a .dac and a .png each
    // Frame 29 comes before the first key and 89 after the second. Equal DACs would mean the keys
    // had no effect and the comparison below covered fewer modes.
    EXPECT_NE(read_dump(runs[0], 29).dac, read_dump(runs[0], 89).dac) << "three modes shown";
    for (const auto &run : {runs[1], runs[2]}) {
        ASSERT_EQ(list_dir(run.dump), list_dir(runs[0].dump));
        for (const auto &name : list_dir(runs[0].dump))
            ASSERT_TRUE(read_file(run.dump + "/" + name) == read_file(runs[0].dump + "/" + name))
                << name;
    }
}

TEST(run_flight, esc_ends_the_scene_after_one_more_full_frame) {
    const auto run = run_vuelo(make_data_dir(), {"--keys", "amp@0,esc@5", "--frames", "7",
                                                 "--dump-frames", "5-7", "--dump-raw"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto frame5 = read_dump(run, 5), frame6 = read_dump(run, 6), frame7 = read_dump(run, 7);
    // Frame 6 read the ESC and is still a whole mode-2 flight frame.
    EXPECT_EQ(frame6.dac, dac_of(files.at("p4.act"), 4));
    EXPECT_NE(frame6.pixels, frame5.pixels);
    // Row 199 tells the scenes apart: the flight draws down to it, while the wave in frame 7
    // leaves 0 there.
    EXPECT_NE(frame6.at(0, 199), 0);
    EXPECT_GT(std::count(frame6.pixels.begin(), frame6.pixels.end(), 255), 100)
        << "the cube is drawn over it";
    // Frame 7 is the wave.
    EXPECT_EQ(frame7.dac, dac_of(files.at("p5.act"), 4));
    EXPECT_EQ(frame7.at(55, 25), files.at("sin.raw")[0]);
    EXPECT_EQ(frame7.at(0, 199), 0);
}

// The map has 1,000 bytes in place of 65,536. It is read when the key arrives, in frame 3, so
// frame 2 is still dumped and frame 3 is not.
TEST(run_flight, a_short_colour_map_at_a_mode_change_ends_the_program) {
    const auto run = run_vuelo(make_data_dir({{"colores.raw", bytes(1000, 1)}}),
                               {"--keys", "amp@2", "--dump-frames", "1-3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "no se pudo leer el archivo de colores");
    EXPECT_TRUE(frame_dumped(run, 2));
    EXPECT_FALSE(frame_dumped(run, 3));
}

// Neither file is opened at start-up, so the failure comes when the key asks for mode 2. Removing
// one at a time shows that the right name is reported.
TEST(run_flight, a_missing_file_of_a_mode_is_named_and_ends_the_program) {
    for (const char *name : {"p4.act", "colores.raw"}) {
        const auto run = run_vuelo(make_data_dir({}, {name}), {"--keys", "amp@1", "--frames", "5"});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out, std::string("no se pudo abrir el archivo ") + name);
    }
}

// Unlike ESC, which lets the frame that read it finish, Ctrl+C read in frame 3 leaves that frame
// undumped.
TEST(run_flight, ctrl_c_ends_the_program_at_once_with_status_0) {
    const auto run = run_vuelo(make_data_dir(), {"--keys", "0x03@2", "--dump-frames", "1-4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(frame_dumped(run, 2));
    EXPECT_FALSE(frame_dumped(run, 3));
}

} // namespace
