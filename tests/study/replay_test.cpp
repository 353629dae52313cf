// Going back and forth in one running program, as the window does it, with what it keeps to get
// anywhere quickly: every frame reached by stepping or jumping, back across the change of scene
// or forward into frames not reached before, is byte for byte that frame of a straight run.
#include "pc/host.h"
#include "pc/machine.h"
#include "program_entry.h"
#include "study/replay.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The run's keys, and the frames visited in the order they are asked for, from the first on.
const char *keys;
std::vector<long> visits;

std::mutex lock;
std::condition_variable changed;
std::size_t next_visit;
std::vector<dumped_frame> reached; // video memory and DAC of each frame visited, in order

void frame_shown(long frame) {
    std::unique_lock<std::mutex> held(lock);
    if (next_visit >= visits.size() || frame != visits[next_visit])
        return;
    dumped_frame seen{bytes(machine.video_memory, machine.video_memory + frame_size),
                      bytes(&machine.dac[0][0], &machine.dac[0][0] + 768)};
    reached.push_back(seen);
    if (++next_visit == visits.size()) {
        changed.notify_all();
        held.unlock();
        for (;;) // the run stays here until the test ends
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    replay_seek(visits[next_visit]);
}

host test_host;

} // namespace

const host &chosen_host_power_on() {
    test_host = unshown;
    test_host.frame_shown = frame_shown;
    return test_host;
}

namespace {

// Each visit, one after the other in a program started paused at the first, is byte for byte
// that frame of a straight run.
void visit_each_frame() {
    std::map<std::string, bytes> maps;
    for (const char *name : {"alturas.dat", "colores.dat", "colores.raw"})
        maps[name] = read_file(std::string(VUELO_DEFAULT_DATA) + "/" + name);
    const auto data = make_data_dir(maps);
    std::string list;
    for (long frame : visits)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    const long last = *std::max_element(visits.begin(), visits.end());
    const auto straight = run_vuelo(data, {"--keys", keys, "--frames", std::to_string(last),
                                           "--dump-frames", list, "--dump-raw"});
    ASSERT_EQ(straight.status, 0) << straight.err;

    start_program_in_process(
        {"vuelo", "--data", data, "--keys", keys, "--pause-at", std::to_string(visits[0])});
    std::unique_lock<std::mutex> held(lock);
    ASSERT_TRUE(changed.wait_for(held, std::chrono::seconds(120),
                                 [] { return next_visit == visits.size(); }));
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const auto expected = read_dump(straight, visits[i]);
        EXPECT_TRUE(reached[i].pixels == expected.pixels)
            << "visit " << i << ": frame " << visits[i];
        EXPECT_TRUE(reached[i].dac == expected.dac) << "visit " << i << ": frame " << visits[i];
    }
}

// The flight in all three modes, Esc read at frame 1201, the wave from frame 1202.
TEST(going_back, reaches_every_frame_exactly_as_a_straight_run_shows_it) {
    keys = "amp@300,middot@900,esc@1200";
    visits = {1100, 1099, 1029, 1,    2,    71,   70,   1201, 1202, 1203,
              2500, 2499, 2430, 1300, 1201, 2999, 2998, 1100, 3000};
    visit_each_frame();
}

// Far enough that the cube's kept poses (past 4,096 and 8,192 flight frames) and the wave's kept
// states (past 65,536 and 131,072 wave frames) have thinned out twice.
TEST(going_back, reaches_frames_far_past_where_what_it_keeps_thins_out) {
    keys = "esc@9000";
    visits = {150000, 149999, 9001, 8999, 4100, 140000, 70000, 131073, 150001};
    visit_each_frame();
}

} // namespace
