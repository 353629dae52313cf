// What one frame of each scene costs. The landscape is a smooth wrapping set of hills with peaks
// above the eye, so marches run long as they do over real data.
#include "cube/cube.h"
#include "resources/resources.h"
#include "terrain/terrain.h"
#include "wave/wave.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct bench_buffers {
    std::vector<uint8> heights = std::vector<uint8>(65536);
    std::vector<uint8> colours = std::vector<uint8>(65536);
    std::vector<uint8> frame = std::vector<uint8>(64000);
    std::vector<uint8> picture = std::vector<uint8>(30000);
    bench_buffers() {
        const double tau = 6.283185307179586;
        for (int z = 0; z < 256; ++z)
            for (int x = 0; x < 256; ++x) {
                // 20 to 180: valleys, hills and a few peaks above the eye at 175.
                const double h = 100 + 50 * std::sin(tau * x / 64) * std::cos(tau * z / 128) +
                                 30 * std::sin(tau * (x + z) / 32);
                heights[z * 256 + x] = static_cast<uint8>(h);
                colours[z * 256 + x] = static_cast<uint8>(h / 2);
            }
        for (int i = 0; i < 30000; ++i)
            picture[i] = static_cast<uint8>(i % 200 + i / 200);
        demo_resources.height_map = heights.data();
        demo_resources.colour_map = colours.data();
        demo_resources.frame_buffer = frame.data();
    }
};

bench_buffers &buffers() {
    static bench_buffers b;
    return b;
}

void render_terrain_frame(benchmark::State &state) {
    buffers();
    int16 clock = 0;
    for (auto _ : state) {
        clock = wrap16(clock + 2);
        render_terrain(static_cast<int16>(state.range(0)), clock, 0);
        benchmark::DoNotOptimize(demo_resources.frame_buffer[0]);
    }
}
BENCHMARK(render_terrain_frame)->Arg(1)->Arg(2)->Arg(3);

void draw_cube_frame(benchmark::State &state) {
    buffers();
    start_cube();
    for (auto _ : state)
        draw_cube();
}
BENCHMARK(draw_cube_frame);

void wave_frame(benchmark::State &state) {
    auto &b = buffers();
    wave_state wave = wave_start;
    for (auto _ : state) {
        wave_blit(55, 25, picture_width, picture_height, b.picture.data(), wave.wave_phase,
                  wave.row_phase_step);
        advance_wave(wave);
    }
}
BENCHMARK(wave_frame);

} // namespace
