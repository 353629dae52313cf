// A host asking, while a frame is shown, for the record of one of its pixels: the run goes back by
// replay to draw that frame again keeping sources, shows it byte for byte as before, and the
// record equals the one --inspect makes for that frame and pixel in a straight run.
#include "command_line/scripts.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "program_entry.h"
#include "study/inspect.h"
#include "study/replay.h"
#include "support.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The flight in all three modes, Esc read at frame 1201, the wave from frame 1202.
const char *const keys = "amp@300,middot@900,esc@1200";
// Asked for in this order, from --pause-at 10 on: the cube's, landscape and sky pixels, then the
// wave's: two beside the picture written in older frames, one in it, one never written.
const std::vector<inspected_pixel> asks = {{10, 261, 27},   {700, 160, 150}, {700, 20, 3},
                                           {950, 100, 180}, {1300, 55, 30},  {1300, 56, 30},
                                           {1300, 150, 90}, {1300, 0, 57}};

std::mutex lock;
std::condition_variable changed;
std::size_t next_ask;
bool asking;                      // the record of asks[next_ask] is on its way
bytes first_seen;                 // the frame's video memory when first shown
std::vector<std::string> answers; // in the order asked
std::vector<bool> same_frame;     // shown again byte for byte as before
std::vector<bytes> columns;       // the heights under each answer's column, sample by sample

void frame_shown(long frame) {
    std::unique_lock<std::mutex> held(lock);
    if (next_ask >= asks.size())
        return;
    const inspected_pixel &ask = asks[next_ask];
    if (frame != ask.frame)
        return;
    const bytes now(machine.video_memory, machine.video_memory + frame_size);
    if (asking) {
        answers.push_back(inspect_answer().record);
        columns.push_back(inspect_answer_column());
        same_frame.push_back(now == first_seen);
        asking = false;
        if (++next_ask == asks.size()) {
            changed.notify_all();
            held.unlock();
            for (;;) // the run stays here until the test ends
                std::this_thread::sleep_for(std::chrono::hours(1));
        }
        if (asks[next_ask].frame != frame) {
            replay_seek(asks[next_ask].frame);
            return;
        }
    }
    first_seen = now;
    inspect_ask(frame, asks[next_ask].x, asks[next_ask].y);
    replay_seek(frame);
    asking = true;
}

host test_host;

} // namespace

const host &chosen_host_power_on() {
    test_host = unshown;
    test_host.frame_shown = frame_shown;
    return test_host;
}

namespace {

// The number after `"name":` in a record.
int number(const std::string &record, const std::string &name) {
    return std::stoi(record.substr(record.find("\"" + name + "\":") + name.size() + 3));
}

TEST(inspect_on_demand, gives_the_record_of_a_straight_run_and_the_same_frame) {
    std::map<std::string, bytes> maps;
    for (const char *name : {"alturas.dat", "colores.dat", "colores.raw"})
        maps[name] = read_file(std::string(VUELO_DEFAULT_DATA) + "/" + name);
    const auto data = make_data_dir(maps);
    std::vector<std::string> straight_args = {"--keys", keys, "--frames", "1300"};
    for (const inspected_pixel &ask : asks) {
        straight_args.push_back("--inspect");
        straight_args.push_back(std::to_string(ask.frame) + ":" + std::to_string(ask.x) + "," +
                                std::to_string(ask.y));
    }
    const auto straight = run_vuelo(data, straight_args);
    ASSERT_EQ(straight.status, 0) << straight.err;
    const bytes file = read_file(straight.dump + "/inspect.jsonl");
    std::vector<std::string> expected;
    std::string line;
    for (const std::uint8_t c : file)
        if (c == '\n') {
            expected.push_back(line);
            line.clear();
        } else
            line += static_cast<char>(c);
    ASSERT_EQ(expected.size(), asks.size());

    start_program_in_process({"vuelo", "--data", data, "--keys", keys, "--pause-at", "10"});
    std::unique_lock<std::mutex> held(lock);
    ASSERT_TRUE(
        changed.wait_for(held, std::chrono::seconds(60), [] { return next_ask == asks.size(); }));
    for (std::size_t i = 0; i < asks.size(); ++i) {
        EXPECT_EQ(answers[i], expected[i]) << "ask " << i;
        EXPECT_TRUE(same_frame[i]) << "ask " << i << ": frame " << asks[i].frame;
        // The column's cross-section, a height at each of the 201 samples from t = 1.0 to 2.0,
        // has the height the march hit at the pixel's sample.
        if (expected[i].find("\"terrain\"") != std::string::npos) {
            EXPECT_EQ(columns[i].size(), 201u) << "ask " << i;
            EXPECT_EQ(columns[i].at(number(expected[i], "step")), number(expected[i], "height"))
                << "ask " << i;
        }
    }
}

} // namespace
