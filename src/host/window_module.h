// The window as a module, vuelo-window.so (host_window.cpp with SDL2), which window_loader.cpp
// opens when a run first asks for a window, so that a headless run maps no display library.
#pragma once

#include "modules/module.h"
#include "pc/host.h"

struct window_module {
    const char *version; // VUELO_VERSION of the module's build; first, as module.h requires
    // Opens the display, as window_power_on in host/hosts.h promises.
    const host &(*power_on)();
};

// Returns the module's window_module; of the one type every module entry has.
VUELO_MODULE_ENTRY const void *vuelo_window_module();

// Ends the program with status 2, saying in one line that no window opens and why.
[[noreturn]] void no_window(const char *why);
