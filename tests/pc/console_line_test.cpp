// The demo's console text on a terminal: a report that ends inside a line has its line ended at
// once, so what follows (the prompt for a key, the shell's prompt) starts a line of its own; away
// from a terminal standard output keeps the demo's bytes alone.
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs vuelo in `dir` on a pseudo-terminal with `environment` added, typing `typed` once it has
// said something: everything the terminal showed, its "\r\n" made "\n".
std::string run_on_terminal(const std::string &dir, const std::vector<std::string> &environment,
                            const std::vector<std::string> &args, const std::string &typed = "") {
    int terminal;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        std::vector<char *> argv{const_cast<char *>(VUELO_PROGRAM)};
        for (const auto &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        for (const std::string &setting : environment)
            putenv(const_cast<char *>(setting.c_str()));
        if (chdir(dir.c_str()) == 0)
            execv(VUELO_PROGRAM, argv.data());
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    bool typed_once = false;
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) {
        shown.append(buffer, got);
        if (!typed_once && !typed.empty() && shown.find("press a key") != std::string::npos) {
            if (write(terminal, typed.data(), typed.size()) != ssize_t(typed.size()))
                break;
            typed_once = true;
        }
    }
    close(terminal);
    waitpid(pid, nullptr, 0);
    for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;)
        shown.replace(at, 2, "\n");
    return shown;
}

TEST(console_line, a_report_without_a_line_end_is_ended_on_a_terminal) {
    const std::string dir = make_temp_dir();
    const std::string shown = run_on_terminal(dir, {}, {"--headless", "--data", dir});
    // The demo clears the text screen first.
    EXPECT_EQ(shown, "\033[H\033[2Jno se pudo abrir el archivo dac.dat\n");
}

// Before its window opens, the window's host waits for a key in the terminal, and says so.
TEST(console_line, a_wait_for_a_key_on_a_terminal_says_press_a_key) {
    if (!VUELO_WINDOW)
        GTEST_SKIP() << "a build without a window waits for no key";
    const std::string dir = make_temp_dir();
    const std::string shown = run_on_terminal(dir, {"DISPLAY=:0", "SDL_VIDEODRIVER=dummy"},
                                              {"--no-config", "--data", dir}, "q");
    EXPECT_EQ(shown, "\033[H\033[2Jno se pudo abrir el archivo dac.dat\nvuelo: press a key\n");
}

TEST(console_line, away_from_a_terminal_standard_output_keeps_the_demos_bytes) {
    const std::string dir = make_temp_dir();
    const auto run = run_program({"--headless", "--data", dir});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "no se pudo abrir el archivo dac.dat");
    EXPECT_EQ(run.err, "");
}

} // namespace
