// What the PC tells the run's study as it runs (src/study: going back by replay, the key log, the
// inspected pixels) and asks of it. The study fills one table, and the host side connects the PC
// to it at power-on; a PC with none, as the demo's parts under test run, shows each frame once,
// types nothing and keeps nothing.
#pragma once

#include <cstdint>

struct study {
    // Frame `frame` has not been reached before in this run, so it is saved and printed.
    bool (*first_time)(long frame);
    // Frame `frame` is only run through on the way to a later one: no host sees it.
    bool (*hidden)(long frame);
    // Frame `frame` has inspected pixels, so its drawing keeps how each was drawn.
    bool (*inspected)(long frame);
    // Frame `frame` is in video memory, before the host shows it.
    void (*frame_presented)(long frame);
    // Puts the keys due once frame `frame` has been shown (0: before the first) in the keyboard.
    void (*keys_due)(long frame);
    // The host has shown frame `frame`; true when it went back, so the run starts again.
    bool (*frame_done)(long frame);
    // A key wait nobody answered was given `key`.
    void (*key_answered)(std::uint8_t key);
    // The PC is switched off and on to run the program again from power-on.
    void (*restarted)();
};
