// Going back and jumping in a run as the window does it: the program runs on its own thread,
// shown on a host that, at each frame it is asked for, waits for the next request and seeks to
// it. Each benchmark runs in a child process of its own (a run's keys are fixed at power-on),
// which times its requests and hands the times back. The run first goes to frame 42,000 (ten
// minutes at 70 frames a second) and is stepped back from there: "back" is one frame back from
// 42,000, "jump" from 42,000 back to 21,000 and from 1 forward to 42,000. Scenes: the flight
// all the way, or the wave from frame 101 (its frames build on each other), or half of each.
#include "pc/host.h"
#include "study/replay.h"
#include "program_entry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr long far_frame = 42000;

std::mutex lock;
std::condition_variable changed;
long wanted = far_frame, shown;

// Holds each frame asked for until the next request, then seeks to that.
void frame_shown(long frame) {
    std::unique_lock<std::mutex> held(lock);
    if (frame != wanted)
        return;
    shown = frame;
    changed.notify_all();
    changed.wait(held, [] { return wanted != shown; });
    replay_seek(wanted);
}

host bench_host;

// Asks for `frame` and waits until it is shown: the seconds it took.
double go_to(long frame) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> held(lock);
    wanted = frame;
    changed.notify_all();
    changed.wait(held, [&] { return shown == frame; });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// In a child: runs the program with Esc at frame `esc` and writes the time of each of
// `iterations` rounds of `round` to `out`.
[[noreturn]] void measure(long esc, long iterations, double (*round)(), int out) {
    const std::string keys = "amp@" + std::to_string(esc / 3) + ",middot@" +
                             std::to_string(2 * esc / 3) + ",esc@" + std::to_string(esc);
    start_program_in_process({"vuelo", "--data", VUELO_DEFAULT_DATA, "--keys", keys, "--pause-at",
                              std::to_string(far_frame)});
    {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [] { return shown == far_frame; });
    }
    for (long i = 0; i < iterations; ++i) {
        const double seconds = round();
        if (write(out, &seconds, sizeof seconds) != sizeof seconds)
            break;
    }
    _exit(0);
}

double one_back() {
    const double seconds = go_to(far_frame - 1);
    go_to(far_frame);
    return seconds;
}

double jump_back() {
    const double seconds = go_to(far_frame / 2);
    go_to(far_frame);
    return seconds;
}

double jump_forward() {
    go_to(1);
    return go_to(far_frame);
}

void run(benchmark::State &state, double (*round)()) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const long iterations = state.max_iterations;
    if (fork() == 0) {
        close(pipe_ends[0]);
        measure(state.range(0), iterations, round, pipe_ends[1]);
    }
    close(pipe_ends[1]);
    for (auto _ : state) {
        double seconds;
        if (read(pipe_ends[0], &seconds, sizeof seconds) != sizeof seconds) {
            state.SkipWithError("the run ended");
            break;
        }
        state.SetIterationTime(seconds);
    }
    close(pipe_ends[0]);
}

void back(benchmark::State &state) {
    run(state, one_back);
}
void jump_back_half(benchmark::State &state) {
    run(state, jump_back);
}
void jump_forward_all(benchmark::State &state) {
    run(state, jump_forward);
}

// A host of its own, chosen instead of the desktop's at power-on.
} // namespace

const host &chosen_host_power_on() {
    bench_host = unshown;
    bench_host.frame_shown = frame_shown;
    return bench_host;
}

BENCHMARK(back)
    ->ArgName("esc")
    ->Arg(100000)
    ->Arg(21000)
    ->Arg(100)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(jump_back_half)
    ->ArgName("esc")
    ->Arg(100000)
    ->Arg(21000)
    ->Arg(100)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(jump_forward_all)
    ->ArgName("esc")
    ->Arg(100000)
    ->Arg(21000)
    ->Arg(100)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
