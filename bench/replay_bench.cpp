// Going back in a run, or jumping in it, runs the program again from power-on to the frame, on
// virtual time and unseen: the same work as a headless run to --pause-at that frame, which this
// measures as whole runs of the program (its start and the data loading included, which a window
// going back repeats too). One frame back from frame N costs a run to N - 1; a jump to N costs at
// most a run to N. "power-on" is a run to frame 1: what every one of them costs besides frames.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

void run(const std::vector<std::string> &args, benchmark::State &state) {
    std::vector<char *> argv;
    for (const auto &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, VUELO_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) {
        state.SkipWithError("cannot start vuelo");
        return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("vuelo failed");
}

// Frame `state.range(0)`, the flight in all three modes and ending with Esc at frame
// `state.range(1)`.
void go_to_frame(benchmark::State &state) {
    const long esc = state.range(1);
    const std::string keys = "amp@" + std::to_string(esc / 3) + ",middot@" +
                             std::to_string(2 * esc / 3) + ",esc@" + std::to_string(esc);
    const std::vector<std::string> args = {
        VUELO_PROGRAM, "--headless", "--data",     VUELO_DEFAULT_DATA,
        "--keys",      keys,         "--pause-at", std::to_string(state.range(0))};
    for (auto _ : state)
        run(args, state);
}

} // namespace

// Ten minutes at 70 frames a second: 42,000 frames, all of them the flight, or the flight's
// first 100 and then the wave, whose frames build on each other.
BENCHMARK(go_to_frame)
    ->ArgNames({"frame", "esc"})
    ->Args({1, 100000})
    ->Args({41999, 100000})
    ->Args({41999, 21000})
    ->Args({41999, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
