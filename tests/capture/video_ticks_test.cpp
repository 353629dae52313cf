// Where frames land on a video's ticks, worked out by hand from the rule: the tick nearest the
// frame's time from the first frame (halves up), else the next free one while that is under two
// ticks late, else the frame takes the place of the one on the last tick; the ticks skipped
// repeat the frame before.
#include "capture/video_ticks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct placed {
    long long time_us;
    long long tick, repeats;
    bool replaces = false; // the frame on that tick, which is then never written
};

struct ticks_case {
    const char *what;
    int fps; // as --fps gives it: 0 for as fast as possible and for vsync
    std::vector<placed> frames;
};

const ticks_case cases[] = {
    // Headless, frame N at (N - 1) * 1000000 / fps microseconds, rounded down.
    {"headless at 70: each frame on its own tick",
     70,
     {{0, 0, 0}, {14285, 1, 0}, {28571, 2, 0}, {42857, 3, 0}}},
    {"headless at 60", 60, {{0, 0, 0}, {16666, 1, 0}, {33333, 2, 0}}},
    {"headless at 30", 30, {{0, 0, 0}, {33333, 1, 0}, {66666, 2, 0}}},
    {"the first frame is tick 0, whenever it comes", 70, {{5000000, 0, 0}, {5014286, 1, 0}}},
    // 70 ticks to 60 frames: 16667 us is 1.167 ticks, 50000 us is 3.5, rounded up to 4.
    {"vsync on a 60 Hz display is recorded at 70, tick 3 repeating tick 2",
     0,
     {{0, 0, 0},
      {16667, 1, 0},
      {33333, 2, 0},
      {50000, 4, 1},
      {66667, 5, 0},
      {83333, 6, 0},
      {100000, 7, 0}}},
    // Every 5 ms at 70 a second: 0.35 ticks apart, each taking the next free tick until that is
    // two ticks or more after its time (20000 us: 1.4 ticks, on tick 4 would be 2.6 late).
    {"as fast as it can (--fps 0): of frames faster than the rate, the last on a tick wins",
     0,
     {{0, 0, 0},
      {5000, 1, 0},
      {10000, 2, 0},
      {15000, 3, 0},
      {20000, 3, 0, true},
      {25000, 3, 0, true},
      {30000, 4, 0}}},
    // At 100 frames a second, 0.6 ticks apart: at 50000 us (3 ticks) the free tick 5 is exactly
    // two ticks late, which is too late; 1000 us later it is 1.94 ticks late.
    {"early frames at 60: two ticks late takes the last tick's place",
     60,
     {{0, 0, 0},
      {10000, 1, 0},
      {20000, 2, 0},
      {30000, 3, 0},
      {40000, 4, 0},
      {50000, 4, 0, true},
      {51000, 5, 0}}},
    // 36000 us is 2.52 ticks: tick 3, tick 2 repeating the frame before. The frames after it
    // come on time, each then a tick after its own, on the next free one.
    {"a late frame at 70, then frames on time take the next free tick",
     70,
     {{0, 0, 0}, {14286, 1, 0}, {36000, 3, 1}, {42857, 4, 0}, {57143, 5, 0}, {71429, 6, 0}}},
    {"a frame half-way between ticks at 30 goes on the later one", 30, {{0, 0, 0}, {50000, 2, 1}}},
    {"a frame 86 ms after the one before at 70: the five ticks it missed repeat",
     70,
     {{0, 0, 0}, {14286, 1, 0}, {100000, 7, 5}, {114286, 8, 0}}},
    // The window runs the frames before --pause-at's at speed, here 100 us apart: from the fourth
    // on, each is two ticks early or more and takes the place of the one on tick 2, so the pause
    // repeats the last frame shown.
    {"a burst of frames in one tick, then a pause of three seconds at vsync",
     0,
     {{0, 0, 0},
      {100, 1, 0},
      {200, 2, 0},
      {300, 2, 0, true},
      {400, 2, 0, true},
      {3000000, 210, 207}}},
    {"a pause of ten seconds at 30", 30, {{0, 0, 0}, {10000000, 300, 299}}},
    // 60016667 us at 70 a second is 4201.17 ticks.
    {"a minute's pause at vsync", 0, {{0, 0, 0}, {16667, 1, 0}, {60016667, 4201, 4199}}},
};

TEST(video_ticks, place_each_frame_as_the_rule_says) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        video_ticks ticks{video_rate(c.fps)};
        for (const placed &frame : c.frames) {
            SCOPED_TRACE(frame.time_us);
            const video_place place = place_frame(ticks, frame.time_us);
            EXPECT_EQ(place.replaces, frame.replaces);
            EXPECT_EQ(place.tick, frame.tick);
            if (!frame.replaces) {
                EXPECT_EQ(place.repeats, frame.repeats);
            }
        }
    }
}

TEST(video_ticks, run_at_fps_or_at_the_refresh_rate) {
    EXPECT_EQ(video_rate(70), 70);
    EXPECT_EQ(video_rate(60), 60);
    EXPECT_EQ(video_rate(30), 30);
    EXPECT_EQ(video_rate(0), 70);
}

} // namespace
