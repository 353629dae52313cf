// The demo's scenes, in the order they begin: each begins by setting mode 13h.
#pragma once

#include <string>

// The name of scene `number` (1: the flight, 2: the wave), "scene N" past those.
inline std::string scene_name(int number) {
    static const char *const names[] = {"flight", "wave"};
    return number >= 1 && number <= 2 ? names[number - 1] : "scene " + std::to_string(number);
}
