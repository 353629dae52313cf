// Going back and forth in one running program, as the window does it, with what it keeps to get
// anywhere quickly: every frame reached by stepping or jumping, back across the change of scene
// or forward into frames not reached before, is byte for byte that frame of a straight run.
#include "pc/host.h"
#include "pc/machine.h"
#include "study/replay.h"
#include "program_entry.h"
#include "support.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The flight in all three modes, Esc read at frame 1201, the wave from frame 1202.
const char *const keys = "amp@300,middot@900,esc@1200";
// In the order they are asked for, from --pause-at 1100 on.
const std::vector<long> visits = {1100, 1099, 1029, 1,    2,    71,   70,   1201, 1202, 1203,
                                  2500, 2499, 2430, 1300, 1201, 2999, 2998, 1100, 3000};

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

TEST(going_back, reaches_every_frame_exactly_as_a_straight_run_shows_it) {
    std::map<std::string, bytes> maps;
    for (const char *name : {"alturas.dat", "colores.dat", "colores.raw"})
        maps[name] = read_file(std::string(VUELO_DEFAULT_DATA) + "/" + name);
    const auto data = make_data_dir(maps);
    std::string list;
    for (long frame : visits)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    const auto straight =
        run_vuelo(data, {"--keys", keys, "--frames", "3000", "--dump-frames", list, "--dump-raw"});
    ASSERT_EQ(straight.status, 0) << straight.err;

    start_program_in_process({"vuelo", "--data", data, "--keys", keys, "--pause-at", "1100"});
    std::unique_lock<std::mutex> held(lock);
    ASSERT_TRUE(changed.wait_for(held, std::chrono::seconds(60),
                                 [] { return next_visit == visits.size(); }));
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const auto expected = read_dump(straight, visits[i]);
        EXPECT_TRUE(reached[i].pixels == expected.pixels)
            << "visit " << i << ": frame " << visits[i];
        EXPECT_TRUE(reached[i].dac == expected.dac) << "visit " << i << ": frame " << visits[i];
    }
}

} // namespace
