// The window as a module, vuelo-window.so (host_window.cpp, with SDL2, pacing and terminal keys),
// which window_loader.cpp opens when a run first asks for a window.
#pragma once

#include "modules/module.h"
#include "pc/host.h"

struct window_module {
    const char *version;
    // window_power_on of the program's contract in pc/host.h.
    const host &(*power_on)(const pc_options &options);
};

VUELO_MODULE_ENTRY const window_module *vuelo_window_module();

// Ends the program with status 2, saying in one line that no window opens and why.
[[noreturn]] void no_window(const char *why);
