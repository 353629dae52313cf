// Which frames a GIF keeps and their delays, worked out by hand from the rule: a frame under
// 20000 us after the last kept one is left out, unless it stays 20000 us or more until the next
// frame or the end, when it takes the last kept one's place; a kept frame's delay is the
// difference of the two times, each rounded to the nearest hundredth (halves up); the last one's
// repeats the delay before it, 2 for a lone frame.
#include "capture/gif_delays.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct timed {
    long long time_us;
    bool kept;
    int held_delay_cs; // the delay this frame gives the kept one before it; 0 for the first
    bool earlier_stays = false; // the frame before, left out, stayed until this one
};

struct delays_case {
    const char *what;
    std::vector<timed> frames;
    int last_delay_cs;
    long long end_us = -1; // the recording's end; -1 for the last frame's time, as headless
    bool last_stays = false;
};

const delays_case cases[] = {
    // Headless, frame N at (N - 1) * 1000000 / fps microseconds, rounded down; 28571 us rounds
    // to 3 hundredths, 57142 to 6, 85714 to 9 and 114285 to 11.
    {"headless at 70: every second frame",
     {{0, true, 0},
      {14285, false, 0},
      {28571, true, 3},
      {42857, false, 0},
      {57142, true, 3},
      {71428, false, 0},
      {85714, true, 3},
      {100000, false, 0},
      {114285, true, 2}},
     2},
    // 33333 rounds to 3 hundredths, 66666 to 7.
    {"headless at 60: every second frame",
     {{0, true, 0}, {16666, false, 0}, {33333, true, 3}, {50000, false, 0}, {66666, true, 4}},
     4},
    {"headless at 30: every frame",
     {{0, true, 0}, {33333, true, 3}, {66666, true, 4}, {100000, true, 3}},
     3},
    {"vsync on a 60 Hz display",
     {{0, true, 0}, {16667, false, 0}, {33333, true, 3}, {50000, false, 0}, {66667, true, 4}},
     4},
    // As fast as it can (--fps 0): frames a few milliseconds apart.
    {"2/100 s after the last kept frame is kept, a microsecond sooner is not",
     {{0, true, 0},
      {5000, false, 0},
      {19999, false, 0},
      {20000, true, 2},
      {39999, false, 0},
      {40000, true, 2}},
     2},
    {"the times are rounded, not the differences, so the delays add up to the run",
     {{0, true, 0}, {25000, true, 3}, {50000, true, 2}},
     2},
    // 1234567 us rounds to 123 hundredths, 1254567 to 125.
    {"the first frame may come at any time", {{1234567, true, 0}, {1254567, true, 2}}, 2},
    {"a late frame", {{0, true, 0}, {28571, true, 3}, {71000, true, 4}}, 4},
    {"a pause of ten seconds", {{0, true, 0}, {10000000, true, 1000}, {10020000, true, 2}}, 2},
    {"a lone frame shows for 2/100 s", {{0, true, 0}}, 2},
    {"headless at 70, ending on a frame left out: it does not stay",
     {{0, true, 0}, {14285, false, 0}, {28571, true, 3}, {42857, false, 0}},
     3},
    // The window runs the frames before --pause-at's at speed, 100 us apart, then pauses.
    {"a burst, then a pause of three seconds: the last frame of the burst stays",
     {{0, true, 0}, {100, false, 0}, {200, false, 0}, {300, false, 0}, {3000000, true, 300, true}},
     300},
    {"a burst, then the recording ends in the pause: the last frame of the burst stays",
     {{0, true, 0}, {100, false, 0}, {200, false, 0}},
     2,
     5000000,
     true},
    {"a frame left out that stays 20000 us takes the kept one's place",
     {{0, true, 0}, {15000, false, 0}, {35000, true, 4, true}},
     4},
    {"one that stays a microsecond less does not",
     {{0, true, 0}, {15000, false, 0}, {34999, true, 3}},
     3},
    {"nor one that the end comes too soon after", {{0, true, 0}, {15000, false, 0}}, 2, 34999},
};

TEST(gif_delays, keep_and_time_each_frame_as_the_rule_says) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        gif_delays delays;
        for (const timed &frame : c.frames) {
            SCOPED_TRACE(frame.time_us);
            const gif_step step = time_gif_frame(delays, frame.time_us);
            EXPECT_EQ(step.kept, frame.kept);
            EXPECT_EQ(step.earlier_stays, frame.earlier_stays);
            if (frame.kept) {
                EXPECT_EQ(step.held_delay_cs, frame.held_delay_cs);
            }
        }
        const long long end_us = c.end_us < 0 ? c.frames.back().time_us : c.end_us;
        EXPECT_EQ(gif_last_stays(delays, end_us), c.last_stays);
        EXPECT_EQ(gif_last_delay(delays), c.last_delay_cs);
    }
}

} // namespace
