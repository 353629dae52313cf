// Recordings and dumps made on the output threads: the same files as on the demo's own thread,
// complete however the program ends, and nothing at all when they cannot be written.
#include "support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace fs = std::filesystem;

namespace {

// Two scenes, both palettes of the flight's first mode and the wave's.
const std::vector<std::string> two_scenes = {"--keys", "esc@150", "--frames", "220"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string> &more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

bool is_whole_gif(const bytes &file) {
    return file.size() > 800 && std::string(file.begin(), file.begin() + 6) == "GIF89a" &&
           file.back() == 0x3B;
}

TEST(output_threads, give_the_same_gif_and_dumps_as_the_demos_own_thread) {
    const auto data = make_data_dir();
    const auto dir = make_temp_dir();
    const auto args = with(two_scenes, {"--dump-frames", "1-220", "--dump-raw"});
    const auto one = run_vuelo(data, with(args, {"--jobs", "1", "--record", dir + "/1.gif"}));
    const auto many = run_vuelo(data, with(args, {"--jobs", "5", "--record", dir + "/5.gif"}));
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(many.status, 0) << many.err;
    const auto gif = read_file(dir + "/1.gif");
    EXPECT_TRUE(is_whole_gif(gif));
    EXPECT_TRUE(read_file(dir + "/5.gif") == gif);
    ASSERT_EQ(list_dir(one.dump), list_dir(many.dump));
    EXPECT_EQ(list_dir(one.dump).size(), 3u * 220);
    for (const auto &name : list_dir(one.dump))
        ASSERT_TRUE(read_file(one.dump + "/" + name) == read_file(many.dump + "/" + name)) << name;
    EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"1.gif", "5.gif"}));
}

// Every way the program ends from inside the demo: its own end (Esc, then a key in the wave
// scene), --frames, Ctrl-C typed and a fatal failure (mode 2's colour map is short, and the
// message is answered). Each recording on five threads is the one recorded on the demo's thread.
TEST(output_threads, finish_the_recording_however_the_demo_ends) {
    const struct {
        const char *way;
        std::vector<std::string> args;
        int status;
    } ways[] = {
        {"the demo's end", {"--keys", "esc@100,x@180"}, 0},
        {"--frames", {"--frames", "150"}, 0},
        {"Ctrl-C", {"--keys", "0x03@120"}, 0},
        {"a fatal failure", {"--keys", "amp@90"}, 1},
    };
    const auto data = make_data_dir({{"colores.raw", bytes(100, 1)}});
    for (const auto &w : ways) {
        const auto dir = make_temp_dir();
        const auto one = run_vuelo(data, with(w.args, {"--jobs", "1", "--record", dir + "/1.gif"}));
        const auto many =
            run_vuelo(data, with(w.args, {"--jobs", "5", "--record", dir + "/5.gif"}));
        EXPECT_EQ(one.status, w.status) << w.way << one.err;
        EXPECT_EQ(many.status, w.status) << w.way << many.err;
        const auto gif = read_file(dir + "/1.gif");
        EXPECT_TRUE(is_whole_gif(gif)) << w.way;
        EXPECT_TRUE(read_file(dir + "/5.gif") == gif) << w.way;
        EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"1.gif", "5.gif"})) << w.way;
    }
}

// A run with no end, stopped by a signal while frames are still being encoded.
TEST(output_threads, finish_the_recording_when_a_signal_ends_the_run) {
    const auto data = make_data_dir();
    const auto dir = make_temp_dir();
    for (const int signal : {SIGTERM, SIGINT}) {
        const auto path = dir + "/run.gif";
        std::vector<std::string> argv_strings{VUELO_PROGRAM, "--headless", "--data",
                                              data,          "--record",   path};
        std::vector<char *> argv;
        for (auto &arg : argv_strings)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, VUELO_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << strsignal(signal);
        EXPECT_TRUE(is_whole_gif(read_file(path))) << strsignal(signal);
        EXPECT_EQ(list_dir(dir), std::vector<std::string>{"run.gif"});
        fs::remove(path);
    }
}

// Files written by this process and its children may grow to `bytes` at most; writing past that
// fails with EFBIG instead of raising SIGXFSZ, as on a disk that is full.
class file_size_limit {
  public:
    explicit file_size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }

  private:
    rlimit saved_{};
    void (*previous_handler_)(int);
};

TEST(output_threads, a_recording_the_disk_refuses_leaves_nothing) {
    const auto data = make_data_dir();
    for (const char *jobs : {"1", "5"}) {
        const auto dir = make_temp_dir();
        const auto path = dir + "/run.gif";
        run_result run;
        {
            const file_size_limit limit(100000);
            run = run_vuelo(data, with(two_scenes, {"--jobs", jobs, "--record", path}));
        }
        EXPECT_EQ(run.status, 2) << jobs;
        EXPECT_EQ(run.err, "vuelo: cannot write '" + path + "': File too large\n") << jobs;
        EXPECT_EQ(list_dir(dir), std::vector<std::string>{}) << jobs;
    }
}

TEST(output_threads, a_timedemo_runs_on_one_thread) {
    const auto data = make_data_dir();
    const auto run = run_vuelo(data, {"--timedemo", "--frames", "5", "--jobs", "4"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vuelo: --timedemo runs on one thread, so it takes no --jobs above 1\n");
    EXPECT_EQ(run_vuelo(data, {"--timedemo", "--frames", "5", "--jobs", "1"}).status, 0);
}

} // namespace
