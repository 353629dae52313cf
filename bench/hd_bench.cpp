// What a picture of the hd view costs at 1920 x 1080 and 3840 x 2160, on one thread and on --jobs
// threads (default: one per core, as vuelo's): the landscape alone, and the flight's whole picture
// (landscape and cube) and the wave's as the scenes draw them, and the landscape at moments half
// way between frames (the eye half a map row along and half a cell across). Pictures a second are
// the `pictures` rate; the landscape walks the flight's camera path over the build's default data
// set.
//   build/bench/hd_bench [--jobs=N] [benchmark options, such as --benchmark_repetitions=5]
#include "cube/cube.h"
#include "resources/resources.h"
#include "terrain/terrain.h"
#include "wave/wave.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using bytes = std::vector<uint8>;

bytes read_data(const char *name, std::size_t size) {
    std::ifstream in(std::string(VUELO_DEFAULT_DATA) + "/" + name, std::ios::binary);
    bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    content.resize(size);
    return content;
}

const bytes heights = read_data("alturas.dat", 65536), colours = read_data("colores.dat", 65536),
            picture = read_data("sin.raw", picture_width *picture_height);

struct hd_picture {
    hd_view view;
    bytes pixels;
    explicit hd_picture(int width, int height)
        : view(hd_view_of(width, height)), pixels(std::size_t(view.pitch) * view.height) {}
};

void count_pictures(benchmark::State &state) {
    state.counters["pictures"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// The flight's frames from its start, and in mode 3, as it begins.
void flight(benchmark::State &state, int width, int height, int threads, bool cube,
            double between) {
    demo_resources.height_map = const_cast<uint8 *>(heights.data());
    demo_resources.colour_map = const_cast<uint8 *>(colours.data());
    hd_picture hd(width, height);
    start_cube();
    int16 clock = 0, camera = 0;
    render_terrain_view(hd.view, hd.pixels.data(), threads, 3, clock, camera); // its tables
    for (auto _ : state) {
        clock = wrap16(clock + 2);
        camera = next_camera_x(clock, camera);
        render_terrain_view(hd.view, hd.pixels.data(), threads, 3, clock, camera, between, between);
        if (cube) {
            state.PauseTiming(); // the cube's turn is the exact frame's, not the picture's
            bytes frame(64000);
            demo_resources.frame_buffer = frame.data();
            draw_cube();
            state.ResumeTiming();
            draw_cube_view(hd.view, hd.pixels.data());
        }
        benchmark::DoNotOptimize(hd.pixels.data());
        benchmark::ClobberMemory();
    }
    demo_resources = {};
    count_pictures(state);
}

void wave(benchmark::State &state, int width, int height) {
    hd_picture hd(width, height);
    wave_state motion = wave_start;
    for (auto _ : state) {
        wave_view(hd.view, hd.pixels.data(), picture.data(), motion);
        advance_wave(motion);
        benchmark::DoNotOptimize(hd.pixels.data());
        benchmark::ClobberMemory();
    }
    count_pictures(state);
}

// --jobs=N, taken out of the arguments; one per core without it.
int jobs_argument(int &argc, char **argv) {
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--jobs=", 7) == 0) {
            jobs = std::max(1, std::atoi(argv[i] + 7));
            for (int j = i; j < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    return jobs;
}

} // namespace

int main(int argc, char **argv) {
    const int jobs = jobs_argument(argc, argv);
    const struct { int width, height; } sizes[] = {{1920, 1080}, {3840, 2160}};
    for (const auto &s : sizes) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        for (const int threads : {1, jobs}) {
            const std::string on = "/threads:" + std::to_string(threads);
            const struct {
                const char *name;
                bool cube;
                double between;
            } kinds[] = {{"hd_landscape/", false, 0.0},
                         {"hd_moments/", false, 0.5},
                         {"hd_flight/", true, 0.0}};
            for (const auto &kind : kinds)
                benchmark::RegisterBenchmark((kind.name + size + on).c_str(), flight, s.width,
                                             s.height, threads, kind.cube, kind.between)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            if (jobs == 1)
                break;
        }
        benchmark::RegisterBenchmark(("hd_wave/" + size).c_str(), wave, s.width, s.height)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
