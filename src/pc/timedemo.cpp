#include "pc/timedemo.h"

#include "command_line/options.h"
#include "pc/scene.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

struct scene_time {
    long frames;
    clock_type::time_point began, last_frame;
};

bool timing;
std::vector<scene_time> scenes;

// A scene's time runs from its mode set to its last frame, so the pause after it is not counted.
void report() {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto &scene = scenes[i];
        const double seconds =
            std::chrono::duration<double>(scene.last_frame - scene.began).count();
        std::printf("%s: %ld frames", scene_name(static_cast<int>(i) + 1).c_str(), scene.frames);
        // The hd view draws its picture beside every frame, and the time is theirs together.
        if (options().hd)
            std::printf(", each with a %dx%d hd picture", options().hd_width, options().hd_height);
        std::printf(", %.3f seconds", seconds);
        if (seconds > 0)
            std::printf(", %.1f fps", scene.frames / seconds);
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace

void timedemo_start() {
    timing = true;
    std::atexit(report);
}

void timedemo_scene_begins() {
    if (timing) {
        const auto now = clock_type::now();
        scenes.push_back({0, now, now});
    }
}

void timedemo_frame() {
    if (timing && !scenes.empty()) {
        ++scenes.back().frames;
        scenes.back().last_frame = clock_type::now();
    }
}
