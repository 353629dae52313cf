// What a frame of each scene costs, with the plain landscape renderer (the rules as written, x87
// long double) and the fast one (on one thread, and on four that split its columns) side by side
// in one run. Each landscape benchmark walks the same
// stretch of the flight's camera path; the default data set is the build's, the flat map is all
// 0. At the end the ratio of each plain benchmark to its fast counterpart is printed, from the
// medians when run with --benchmark_repetitions.
#include "cube/cube.h"
#include "display/display.h"
#include "host/power_on.h"
#include "pc/pc.h"
#include "reference/plain_terrain.h"
#include "resources/resources.h"
#include "terrain/render_terrain.h"
#include "terrain/terrain.h"
#include "wave/wave.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Every sample the fast renderer takes: 200 drawing steps in each of 320 columns.
constexpr double samples_per_frame = 320.0 * drawing_steps;
constexpr int path_frames = 200;

using bytes = std::vector<uint8>;

bytes read_data(const char *name) {
    std::ifstream in(std::string(VUELO_DEFAULT_DATA) + "/" + name, std::ios::binary);
    bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    content.resize(65536);
    return content;
}

struct data_set {
    bytes heights, colours_dat, colours_raw;
};

const data_set &default_data() {
    static const data_set d = {read_data("alturas.dat"), read_data("colores.dat"),
                               read_data("colores.raw")};
    return d;
}

const data_set &flat_data() {
    static const data_set d = {bytes(65536, 0), default_data().colours_dat,
                               default_data().colours_raw};
    return d;
}

bytes frame(64000);

// Points the demo's record at a data set with the colour map of a shading mode.
void use(const data_set &data, int16 mode) {
    demo_resources.height_map = const_cast<uint8 *>(data.heights.data());
    demo_resources.colour_map =
        const_cast<uint8 *>((mode == 2 ? data.colours_raw : data.colours_dat).data());
    demo_resources.frame_buffer = frame.data();
}

struct camera {
    int16 clock, x;
};

// The first frames of the flight: T = 2, 4, ... with camera_x drifting as it does.
const std::vector<camera> &flight_path() {
    static const std::vector<camera> path = [] {
        std::vector<camera> p;
        camera c = {0, 0};
        for (int i = 0; i < path_frames; ++i) {
            c.clock = wrap16(c.clock + 2);
            c.x = next_camera_x(c.clock, c.x);
            p.push_back(c);
        }
        return p;
    }();
    return path;
}

using renderer = void (*)(int16, int16, int16);

void landscape(benchmark::State &state, renderer render, const data_set *data, int16 mode) {
    use(*data, mode);
    const auto &path = flight_path();
    std::size_t i = 0;
    for (auto _ : state) {
        render(mode, path[i].clock, path[i].x);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        i = (i + 1) % path.size();
    }
    state.counters["per_sample"] =
        benchmark::Counter(samples_per_frame, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

// A whole flight frame as run_flight makes it: camera, landscape, cube, present.
void flight_frame(benchmark::State &state, renderer render) {
    use(default_data(), 3);
    demo_resources.video_memory = pc_video_memory();
    start_cube();
    int16 clock = 0, x = 0;
    for (auto _ : state) {
        clock = wrap16(clock + 2);
        x = next_camera_x(clock, x);
        render(3, clock, x);
        draw_cube();
        present_frame();
    }
}

void cube_frame(benchmark::State &state) {
    use(default_data(), 3);
    start_cube();
    for (auto _ : state)
        draw_cube();
}

// The cube's twelve edges alone, as the first frames of the flight turn it: the vertex pairs whose
// numbers differ in one bit (one coordinate of the model).
void cube_lines(benchmark::State &state) {
    use(default_data(), 3);
    start_cube();
    std::vector<std::array<int16, 16>> poses(path_frames);
    for (auto &pose : poses) {
        draw_cube();
        for (int v = 0; v < 8; ++v)
            project_vertex(cube_vertices[v], pose[2 * v], pose[2 * v + 1]);
    }
    std::vector<std::array<int, 2>> edges;
    for (int v = 0; v < 8; ++v)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(v & bit))
                edges.push_back({v, v | bit});
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &pose = poses[i];
        for (const auto &[v, w] : edges)
            draw_line(pose[2 * v], pose[2 * v + 1], pose[2 * w], pose[2 * w + 1], 255);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        i = (i + 1) % poses.size();
    }
}

void wave_frame(benchmark::State &state) {
    use(default_data(), 3);
    bytes picture(picture_width * picture_height);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8>(i % 200 + i / 200);
    wave_state wave = wave_start;
    for (auto _ : state) {
        wave_blit(55, 25, picture_width, picture_height, picture.data(), wave.wave_phase,
                  wave.row_phase_step);
        advance_wave(wave);
    }
}

const struct {
    const char *name;
    renderer render;
} renderers[] = {
    {"plain", plain_render_terrain},
    {"fast", [](int16 mode, int16 clock, int16 x) { render_terrain(mode, clock, x, 1); }},
    {"fast_scalar", render_terrain_scalar},
    {"fast_4_threads", [](int16 mode, int16 clock, int16 x) { render_terrain(mode, clock, x, 4); }},
};

void register_benchmarks() {
    const struct {
        const char *name;
        const data_set *data;
    } data_sets[] = {{"default", &default_data()}, {"flat", &flat_data()}};
    for (const auto &d : data_sets)
        for (int16 mode : {1, 2, 3})
            for (const auto &r : renderers)
                benchmark::RegisterBenchmark(("landscape/" + std::string(d.name) + "/mode" +
                                              std::to_string(mode) + "/" + r.name)
                                                 .c_str(),
                                             landscape, r.render, d.data, mode)
                    ->Unit(benchmark::kMicrosecond);
    for (const auto &r : renderers)
        benchmark::RegisterBenchmark(("flight_frame/" + std::string(r.name)).c_str(), flight_frame,
                                     r.render)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("cube_frame", cube_frame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("cube_lines", cube_lines)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("wave_frame", wave_frame)->Unit(benchmark::kMicrosecond);
}

// The console table, and each run's time kept (the median where there are repetitions).
struct ratio_reporter : benchmark::ConsoleReporter {
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs)
            if (run.run_type == Run::RT_Iteration ? !times.count(run.run_name.str())
                                                  : run.aggregate_name == "median")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    void print_ratios() const {
        std::printf("\nplain / fast (%s):\n", "median times where repeated");
        for (const auto &[name, plain_time] : times) {
            const auto at = name.rfind("/plain");
            if (at == std::string::npos)
                continue;
            const std::string base = name.substr(0, at);
            for (const char *fast : {"/fast", "/fast_scalar", "/fast_4_threads"})
                if (const auto f = times.find(base + fast); f != times.end())
                    std::printf("  %-32s %-12s %6.1fx  (%.1f us vs %.1f us)\n", base.c_str(),
                                fast + 1, plain_time / f->second, plain_time, f->second);
        }
    }
};

} // namespace

int main(int argc, char **argv) {
    char program[] = "vuelo_bench", headless[] = "--headless";
    char *pc_args[] = {program, headless, nullptr};
    pc_power_on(2, pc_args);
    register_benchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
