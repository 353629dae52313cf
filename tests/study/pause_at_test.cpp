// --pause-at N headless: the run goes to frame N on virtual time and ends there, its frames those
// of a straight run; the frames passed through on the way are still saved when listed.
#include "support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string installed_data() {
    std::map<std::string, bytes> maps;
    for (const char *name : {"alturas.dat", "colores.dat", "colores.raw"})
        maps[name] = read_file(std::string(VUELO_DEFAULT_DATA) + "/" + name);
    return make_data_dir(maps);
}

TEST(pause_at, ends_on_the_frame_of_a_straight_run) {
    const auto data = installed_data();
    // Esc typed at 90 is read at frame 91 and the wave starts at 92, so frame 400 is the wave's
    // 309th; with esc@3, frame 9000 is its 8996th.
    const struct {
        const char *where;
        std::string keys;
        long frame;
    } cases[] = {
        {"the first frame", "amp@0", 1},
        {"the flight, after two mode changes", "amp@40,middot@300", 700},
        {"the wave", "iquest@5,esc@90", 400},
        {"the wave, after its speed has turned twice", "esc@3", 9000},
    };
    for (const auto &c : cases) {
        const std::string frame = std::to_string(c.frame);
        const auto straight = run_vuelo(
            data, {"--keys", c.keys, "--frames", frame, "--dump-frames", frame, "--dump-raw"});
        const auto paused = run_vuelo(
            data, {"--keys", c.keys, "--pause-at", frame, "--dump-frames", frame, "--dump-raw"});
        ASSERT_EQ(straight.status, 0) << c.where << straight.err;
        ASSERT_EQ(paused.status, 0) << c.where << paused.err;
        const auto a = read_dump(straight, c.frame), b = read_dump(paused, c.frame);
        // Pixels are palette indexes, so equal pixels alone would not prove the same picture: the
        // DAC has to match too.
        EXPECT_TRUE(a.pixels == b.pixels) << c.where;
        EXPECT_TRUE(a.dac == b.dac) << c.where;
        // Equal file names show that the way to the frame saved nothing that was not listed.
        EXPECT_EQ(list_dir(paused.dump), list_dir(straight.dump)) << c.where;
    }
}

TEST(pause_at, still_saves_the_frames_it_passes_through) {
    const auto data = installed_data();
    // The listed frames sit around each change: 29 to 31 about the mode key, 60 to 62 about Esc,
    // where 61 ends the flight and 62 is the wave's first. Both runs stop at 80.
    const std::vector<std::string> dumps = {"--keys", "amp@30,esc@60", "--dump-frames",
                                            "1,29-31,60-62,80", "--dump-raw"};
    // The shared options go in front of each run's own, so the two runs differ only in what stops
    // them.
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), dumps.begin(), dumps.end());
        return more;
    };
    const auto straight = run_vuelo(data, with({"--frames", "80"}));
    const auto paused = run_vuelo(data, with({"--pause-at", "80"}));
    ASSERT_EQ(paused.status, 0) << paused.err;
    ASSERT_EQ(list_dir(paused.dump), list_dir(straight.dump));
    for (const auto &name : list_dir(straight.dump))
        EXPECT_TRUE(read_file(paused.dump + "/" + name) == read_file(straight.dump + "/" + name))
            << name;
}

TEST(pause_at, takes_a_frame_number_of_one_or_more) {
    // Zero, a negative number and a word are each refused with status 2 and a message that speaks
    // of a frame number.
    for (const char *bad : {"0", "-3", "x"}) {
        const auto run = run_vuelo(make_data_dir(), {"--pause-at", bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("frame number"), std::string::npos) << run.err;
    }
}

} // namespace
