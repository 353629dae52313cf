// What the program's outputs leave however a run goes: a refused target before anything runs,
// whole files or none when a signal ends it, and never a temporary left behind.
#include "support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

extern char **environ;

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

// A socket at `path`, which is neither a regular file nor a directory, as a device is.
void make_socket(const std::string &path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0) << path;
    close(fd);
}

// vuelo run with /dev/null bound over the file at `path`; status 3 when the device was not there
// before the run or is not there after it.
run_result on_a_device(const std::string &path, const std::vector<std::string> &args) {
    std::vector<std::string> all{"-rm",
                                 "sh",
                                 "-c",
                                 "mount --bind /dev/null \"$0\" && [ -c \"$0\" ] || exit 3; "
                                 "\"$@\"; status=$?; [ -c \"$0\" ] || exit 3; exit $status",
                                 path,
                                 VUELO_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    return run_command(UNSHARE, all);
}

// Every output of a run: the recordings, the keys, the records of --inspect and a dumped frame,
// each with the options that ask for it to be written at `path`, in directory `dir`.
struct run_output {
    std::string name; // in `dir`
    std::vector<std::string> (*args)(const std::string &dir, const std::string &path);
    bool own_dir; // written in the dump directory, which the run makes when it is missing
};

std::vector<run_output> run_outputs() {
    std::vector<run_output> outputs;
    for (const auto &name : recording_names())
        outputs.push_back({name,
                           [](const std::string &, const std::string &path) {
                               return std::vector<std::string>{"--record", path};
                           },
                           false});
    outputs.push_back({"keys",
                       [](const std::string &, const std::string &path) {
                           return std::vector<std::string>{"--save-keys", path};
                       },
                       false});
    outputs.push_back({"inspect.jsonl",
                       [](const std::string &dir, const std::string &) {
                           return std::vector<std::string>{"--dump-dir", dir, "--inspect", "1:0,0"};
                       },
                       true});
    outputs.push_back({"frame-000001.png",
                       [](const std::string &dir, const std::string &) {
                           return std::vector<std::string>{"--dump-dir", dir, "--dump-frames", "1"};
                       },
                       true});
    return outputs;
}

// Even --overwrite replaces only a regular file that may be written.
TEST(output_targets, a_place_that_cannot_be_written_is_refused_before_the_run) {
    const struct {
        const char *what;
        void (*make)(const std::string &path);
        const char *why; // after "vuelo: cannot write 'PATH': "
        bool device = false;
    } cases[] = {
        {"a directory", [](const std::string &path) { fs::create_directory(path); },
         "Is a directory"},
        {"a symbolic link", [](const std::string &path) { fs::create_symlink("victim.txt", path); },
         "it is a symbolic link, which vuelo neither follows nor replaces"},
        {"a fifo", [](const std::string &path) { mkfifo(path.c_str(), 0600); },
         "it is not a regular file (a fifo, socket or device), which vuelo leaves alone"},
        {"a socket", make_socket,
         "it is not a regular file (a fifo, socket or device), which vuelo leaves alone"},
        {"a read-only file",
         [](const std::string &path) {
             write_file(path, {'o'});
             chmod(path.c_str(), 0444);
         },
         "it is read-only, which vuelo leaves alone"},
        {"a missing directory", [](const std::string &) {}, "No such file or directory"},
        // /dev/null bound over an empty file in a mount namespace of the run's own.
        {"a device", [](const std::string &path) { write_file(path, {}); },
         "it is not a regular file (a fifo, socket or device), which vuelo leaves alone", true},
    };
    const auto data = make_data_dir();
    for (const auto &c : cases) {
        for (const auto &output : run_outputs()) {
            const bool missing = std::strcmp(c.what, "a missing directory") == 0;
            if (missing && output.own_dir)
                continue;
            const auto dir = make_temp_dir();
            write_file(dir + "/victim.txt", {'v'});
            const auto path = dir + (missing ? "/gone/" : "/") + output.name;
            c.make(path);
            const auto before = list_dir(dir);
            const auto mode = fs::symlink_status(path).permissions();
            const bool regular = fs::is_regular_file(fs::symlink_status(path));
            const bytes content = regular ? read_file(path) : bytes{};
            // A run long enough that finding out at its end would show.
            auto args = output.args(dir, path);
            args.insert(args.begin(), {"--headless", "--data", data, "--frames", "100000", "-y"});
            const auto run = c.device ? on_a_device(path, args) : run_program(args);
            const auto why = std::string(c.what) + " at " + output.name;
            EXPECT_EQ(run.status, 2) << why;
            EXPECT_EQ(run.err, "vuelo: cannot write '" + path + "': " + c.why + "\n") << why;
            EXPECT_EQ(list_dir(dir), before) << why;
            EXPECT_EQ(fs::symlink_status(path).permissions(), mode) << why;
            if (regular) {
                EXPECT_EQ(read_file(path), content) << why;
            }
            EXPECT_EQ(read_file(dir + "/victim.txt"), bytes{'v'}) << why;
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

// Starts vuelo with these arguments, its standard error going to `err`.
pid_t start_program_logged(std::vector<std::string> args, const std::string &err) {
    args.insert(args.begin(), VUELO_PROGRAM);
    std::vector<char *> argv;
    for (auto &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0644);
    pid_t pid = -1;
    posix_spawn(&pid, VUELO_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A second signal while a long recording is being finished gives up on it, and says so; the keys
// and the records of --inspect, small, were written first and are whole, whatever it lost.
TEST(output_signals, a_second_signal_loses_no_side_file_and_names_what_it_loses) {
    const auto data = make_data_dir();
    const std::string name = VUELO_VIDEO ? "run.mp4" : "run.gif";
    for (const int delay_ms : {20, 60, 120}) {
        const auto dir = make_temp_dir(), dumps = make_temp_dir();
        const auto path = dir + "/" + name, err = dumps + "/err";
        const pid_t pid = start_program_logged(
            {"--headless", "--data", data, "--frames", "5000", "--keys", "a@5,esc@2500", "--record",
             path, "--save-keys", dir + "/run.keys", "--dump-dir", dumps, "--dump-frames", "40",
             "--inspect", "3:10,10"},
            err);
        ASSERT_TRUE(wait_for_file(dumps + "/frame-000040.png", pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(pid, SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        const int status = stop_program(pid, SIGTERM);
        const auto why = std::to_string(delay_ms) + " ms";
        const auto said = read_file(err);
        const std::string message(said.begin(), said.end());
        const auto lost = [&](const std::string &file) {
            return message.find("vuelo: '" + file + "' was not written\n") != std::string::npos;
        };
        // The side files are written first once the run ends; only a second signal that comes
        // before even that loses them, and then it names them.
        const auto keys = read_file(dir + "/run.keys");
        if (file_exists(dir + "/run.keys"))
            EXPECT_EQ(std::string(keys.begin(), keys.end()), "0x61@5,0x1B@2500\n") << why;
        else
            EXPECT_TRUE(lost(dir + "/run.keys")) << why << ": " << message;
        if (file_exists(dumps + "/inspect.jsonl"))
            EXPECT_GT(read_file(dumps + "/inspect.jsonl").size(), 20u) << why;
        else
            EXPECT_TRUE(lost(dumps + "/inspect.jsonl")) << why << ": " << message;
        if (status == 0) {
            EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"run.keys", name})) << why;
        } else {
            // 128 + the signal that came second, whichever the program took second.
            EXPECT_TRUE(status == 128 + SIGTERM || status == 128 + SIGINT) << why << ": " << status;
            // On a fast machine the recording may be finished, and said, before the second signal
            // comes on the way out; else it is lost, and named.
            if (file_exists(path))
                EXPECT_NE(message.find("vuelo: recorded '" + path + "'"), std::string::npos)
                    << why << ": " << message;
            else
                EXPECT_TRUE(lost(path)) << why << ": " << message;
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
