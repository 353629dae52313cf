// A headless run on a terminal keeps one line on standard error that says how far it is: the
// frame (of the last, when the run has one), the scene and frames a second; the line is erased
// at the end. Away from a terminal it says nothing.
#include "support.h"

#include <gtest/gtest.h>

#include <regex>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs vuelo with standard error alone on a pseudo-terminal: what the terminal showed.
std::string terminal_shows(const std::vector<std::string> &args, const std::string &out) {
    int terminal;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        std::vector<char *> argv{const_cast<char *>(VUELO_PROGRAM)};
        for (const auto &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        if (freopen(out.c_str(), "w", stdout) && freopen("/dev/null", "r", stdin))
            execv(VUELO_PROGRAM, argv.data());
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, got);
    close(terminal);
    waitpid(pid, nullptr, 0);
    return shown;
}

TEST(progress, a_headless_run_on_a_terminal_says_frame_scene_and_rate) {
    const std::string data = make_data_dir();
    const std::string out = make_temp_dir() + "/out";
    const struct {
        std::vector<std::string> args;
        const char *first; // the line's first update, up to its rate
    } cases[] = {
        {{"--frames", "40"}, "\rvuelo: frame 1 of 40, flight, "},
        // The frames before --pause-at pass unseen, counted all the same; the run ends at that
        // frame.
        {{"--frames", "50", "--pause-at", "30"}, "\rvuelo: frame 1 of 30, flight, "},
        // No last frame: the wave ends on the key of frame 60.
        {{"--keys", "esc@20,q@60"}, "\rvuelo: frame 1, flight, "},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"--headless", "--no-config", "--data", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string shown = terminal_shows(args, out);
        EXPECT_EQ(shown.rfind(c.first, 0), 0u) << shown;
        EXPECT_TRUE(std::regex_search(
            shown, std::regex("^\r[^\r]* [0-9]+ fps(, [0-9]+:[0-9]{2} left)?\033\\[K")))
            << shown;
        EXPECT_EQ(shown.find('\n'), std::string::npos) << "one line: " << shown;
        EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K") << "erased at the end: " << shown;
    }
    const auto piped = run_program({"--headless", "--no-config", "--data", data, "--frames", "40"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "") << "silent away from a terminal";
}

} // namespace
