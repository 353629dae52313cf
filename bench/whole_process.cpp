// Whole runs of vuelo and of vuelo-plain side by side, as a user starts them: each program in a
// process of its own, all of them on one core, alternating, with the median of each figure:
// start-up (a headless run of one frame), a 3,000-frame headless flight through the three modes,
// the peak memory of both, and how many shared objects the dynamic linker loads for each.
// Usage: vuelo_whole_process [RUNS]  (9 unless given)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

struct sample {
    double seconds;
    long peak_kb;
};

// One run with standard input and output on /dev/null; its wall time and peak resident size.
sample run(const std::string &program, const std::vector<std::string> &args) {
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status;
    rusage usage;
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.c_str());
        std::exit(1);
    }
    return {double(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9,
            usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lines of ldd's answer: each a shared object the program loads, the vDSO and the loader counted.
int shared_objects(const std::string &program) {
    FILE *ldd = popen(("ldd '" + program + "'").c_str(), "r");
    int lines = 0;
    for (int c; (c = std::fgetc(ldd)) != EOF;)
        lines += c == '\n';
    pclose(ldd);
    return lines;
}

struct measured {
    sample start_up, flight;
};

// Peak resident size in megabytes of 10^6 bytes.
double megabytes(long kb) {
    return kb * 1024 / 1e6;
}

void print_row(const char *what, double fast, double plain, const char *unit,
               const std::string &ratio, const char *target, bool met) {
    std::printf("%-27s %9.2f %-2s %9.2f %-2s %7s   %-22s %s\n", what, fast, unit, plain, unit,
                ratio.c_str(), target, met ? "met" : "MISSED");
}

std::string times(double ratio) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

} // namespace

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    // Every process of the benchmark on the core this one started on.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    const std::vector<std::string> programs{VUELO_PROGRAM, VUELO_PLAIN_PROGRAM};
    const std::vector<std::string> start_up{"--headless", "--data", VUELO_DEFAULT_DATA, "--frames",
                                            "1"};
    const std::vector<std::string> flight{"--headless", "--data", VUELO_DEFAULT_DATA,    "--frames",
                                          "3000",       "--keys", "middot@1000,amp@2000"};
    std::vector<sample> samples[2][2];
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 2; ++p) {
            samples[p][0].push_back(run(programs[p], start_up));
            samples[p][1].push_back(run(programs[p], flight));
        }
    measured result[2];
    for (int p = 0; p < 2; ++p)
        for (int what = 0; what < 2; ++what) {
            std::vector<double> seconds;
            std::vector<long> peaks;
            for (const sample &s : samples[p][what]) {
                seconds.push_back(s.seconds);
                peaks.push_back(s.peak_kb);
            }
            sample &typical = what == 0 ? result[p].start_up : result[p].flight;
            typical.seconds = median(seconds);
            typical.peak_kb = median(peaks);
        }

    const measured &fast = result[0], &plain = result[1];
    const double start_ratio = fast.start_up.seconds / plain.start_up.seconds;
    const double flight_ratio = plain.flight.seconds / fast.flight.seconds;
    const int fast_objects = shared_objects(programs[0]);
    std::printf("median of %d runs of each, alternating, whole processes all on cpu %d\n", runs,
                sched_getcpu());
    std::printf("%-27s %12s %12s %7s   %s\n", "", "vuelo", "vuelo-plain", "ratio", "target");
    print_row("start-up (--frames 1)", fast.start_up.seconds * 1e3, plain.start_up.seconds * 1e3,
              "ms", times(start_ratio), "vuelo / plain <= 2x", start_ratio <= 2);
    print_row("3,000-frame flight", fast.flight.seconds * 1e3, plain.flight.seconds * 1e3, "ms",
              times(flight_ratio), "plain / vuelo >= 10x", flight_ratio >= 10);
    print_row("peak memory, --frames 1", megabytes(fast.start_up.peak_kb),
              megabytes(plain.start_up.peak_kb), "MB", "", "vuelo <= 12 MB",
              megabytes(fast.start_up.peak_kb) <= 12);
    print_row("peak memory, 3,000 frames", megabytes(fast.flight.peak_kb),
              megabytes(plain.flight.peak_kb), "MB", "", "vuelo <= 12 MB",
              megabytes(fast.flight.peak_kb) <= 12);
    std::printf("%-27s %9d    %9d    %7s   %-22s %s\n", "ldd entries", fast_objects,
                shared_objects(programs[1]), "", "vuelo <= 12",
                fast_objects <= 12 ? "met" : "MISSED");
}
