// What the program's outputs leave however a run goes: a refused target before anything runs,
// whole files or none when a signal ends it, and never a temporary left behind.
#include "support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> recording_names() {
    if (VUELO_VIDEO)
        return {"run.gif", "run.mp4", "run.mkv"};
    return {"run.gif"};
}

bool ends_with(const bytes &file, const std::string &tail) {
    return file.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), file.end() - tail.size(),
                      [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
}

// Each dumped file is whole, and nothing else is in the directory.
void expect_whole_dumps(const std::string &dir, const std::string &why) {
    for (const auto &name : list_dir(dir)) {
        const auto size = fs::file_size(dir + "/" + name);
        const auto kind = name.size() == 16 && name.rfind("frame-", 0) == 0 ? name.substr(13) : "";
        if (kind == "png")
            EXPECT_TRUE(ends_with(read_file(dir + "/" + name), std::string("IEND\xae\x42\x60\x82")))
                << why << ": " << name;
        else if (kind == "vga" || kind == "dac")
            EXPECT_EQ(size, kind == "vga" ? 64000u : 768u) << why << ": " << name;
        else
            ADD_FAILURE() << why << ": " << name << " should not be there";
    }
}

// Waits until the run has dumped a frame, so it is well on its way (however slow the machine).
void wait_for_a_dump(const std::string &dumps) {
    for (int tries = 0; tries < 200 && list_dir(dumps).empty(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST(output_targets, a_place_that_cannot_be_written_is_refused_before_the_run) {
    const struct {
        const char *what;
        void (*make)(const std::string &path);
        const char *why; // after "vuelo: cannot write 'PATH': "
    } cases[] = {
        {"a directory", [](const std::string &path) { fs::create_directory(path); },
         "Is a directory"},
        {"a symbolic link", [](const std::string &path) { fs::create_symlink("victim.txt", path); },
         "it is a symbolic link, which vuelo neither follows nor replaces"},
        {"a fifo", [](const std::string &path) { mkfifo(path.c_str(), 0600); },
         "it is not a regular file (a fifo, socket or device), which vuelo leaves alone"},
        {"a missing directory", [](const std::string &) {}, "No such file or directory"},
    };
    const auto data = make_data_dir();
    for (const auto &c : cases) {
        for (const auto &name : recording_names()) {
            const auto dir = make_temp_dir();
            write_file(dir + "/victim.txt", {'v'});
            const bool missing = std::strcmp(c.what, "a missing directory") == 0;
            const auto path = dir + (missing ? "/gone/" : "/") + name;
            c.make(path);
            const auto before = list_dir(dir);
            // A run long enough that finding out at its end would show.
            const auto run = run_vuelo(data, {"--frames", "100000", "--record", path});
            EXPECT_EQ(run.status, 2) << c.what << " " << name;
            EXPECT_EQ(run.err, "vuelo: cannot write '" + path + "': " + c.why + "\n")
                << c.what << " " << name;
            EXPECT_EQ(list_dir(dir), before) << c.what << " " << name;
            EXPECT_EQ(read_file(dir + "/victim.txt"), bytes{'v'}) << c.what << " " << name;
        }
    }
}

// SIGINT and SIGTERM are Ctrl-C's status 0; a hang-up and SIGQUIT give their usual statuses.
TEST(output_signals, each_ending_signal_leaves_whole_files) {
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGINT, 0}, {SIGTERM, 0}, {SIGHUP, 128 + SIGHUP}, {SIGQUIT, 128 + SIGQUIT}};
    const auto data = make_data_dir();
    for (const auto &c : cases) {
        for (const auto &name : recording_names()) {
            const auto dir = make_temp_dir(), dumps = make_temp_dir();
            const auto path = dir + "/" + name;
            const pid_t pid =
                start_program({"--headless", "--data", data, "--record", path, "--dump-frames",
                               "1-1000000", "--dump-raw", "--dump-dir", dumps});
            wait_for_a_dump(dumps);
            const auto why = std::string(strsignal(c.signal)) + " " + name;
            EXPECT_EQ(stop_program(pid, c.signal), c.status) << why;
            EXPECT_EQ(list_dir(dir), std::vector<std::string>{name}) << why;
            EXPECT_GT(fs::file_size(path), 1000u) << why;
            EXPECT_FALSE(list_dir(dumps).empty()) << why;
            expect_whole_dumps(dumps, why);
        }
    }
}

// The anonymous files die with the process: a killed run leaves only files that are whole.
TEST(output_signals, sigkill_leaves_nothing_but_whole_files) {
    const auto data = make_data_dir();
    for (const auto &name : recording_names()) {
        const auto dir = make_temp_dir(), dumps = make_temp_dir();
        const pid_t pid =
            start_program({"--headless", "--data", data, "--record", dir + "/" + name,
                           "--dump-frames", "1-1000000", "--dump-raw", "--dump-dir", dumps});
        wait_for_a_dump(dumps);
        EXPECT_EQ(stop_program(pid, SIGKILL), -1) << name;
        EXPECT_EQ(list_dir(dir), std::vector<std::string>{}) << name;
        EXPECT_FALSE(list_dir(dumps).empty()) << name;
        expect_whole_dumps(dumps, name);
    }
}

// A second Ctrl-C while the first is still ending the run (a long video being finished) gives
// up: no temporary and status 130, with the file whole only if it was finished before the
// second came. Never status 0 with the file lost.
TEST(output_signals, a_second_interrupt_never_loses_the_file_quietly) {
    const auto data = make_data_dir();
    for (const auto &name : recording_names()) {
        const auto dir = make_temp_dir(), dumps = make_temp_dir();
        const auto path = dir + "/" + name;
        const pid_t pid = start_program({"--headless", "--data", data, "--record", path,
                                         "--dump-frames", "1", "--dump-dir", dumps});
        wait_for_a_dump(dumps);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        kill(pid, SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int status = stop_program(pid, SIGINT);
        const auto left = list_dir(dir);
        if (status != 0) {
            EXPECT_EQ(status, 128 + SIGINT) << name;
        }
        if (status == 0 || !left.empty()) {
            EXPECT_EQ(left, std::vector<std::string>{name});
            EXPECT_GT(fs::file_size(path), 1000u) << name;
        }
    }
}

// A data file that is a fifo nobody writes to: the run waits in the open, and Ctrl-C ends it as
// it ends any run.
TEST(output_signals, an_interrupt_during_a_blocked_data_file_ends_with_status_0) {
    const auto data = make_data_dir();
    fs::remove(data + "/dac.dat");
    ASSERT_EQ(mkfifo((data + "/dac.dat").c_str(), 0600), 0);
    const pid_t pid = start_program({"--headless", "--data", data, "--frames", "10"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(stop_program(pid, SIGINT), 0);
}

} // namespace
