/*
 * Rounds a frame's time to the nearest tick, then uses next_tick to decide whether it takes that
 * tick, moves on or replaces the last.
 */
#include "capture/video_ticks.h"

video_place place_frame(video_ticks &ticks, long long time_us) {
    if (ticks.first_time_us < 0)
        ticks.first_time_us = time_us;
    // The frame's place in millionths of a tick.
    const long long place = (time_us - ticks.first_time_us) * ticks.fps;
    long long tick = (place + 500000) / 1000000;
    if (tick < ticks.next_tick) {
        // With next_tick 5, place 3000000 replaces tick 4, but 3000001 goes on tick 5.
        if (ticks.next_tick * 1000000 - place >= 2000000)
            return {true, ticks.next_tick - 1, 0};
        tick = ticks.next_tick;
    }
    const long long repeats = tick - ticks.next_tick;
    ticks.next_tick = tick + 1;
    return {false, tick, repeats};
}
