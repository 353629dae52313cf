// The demo's console text on a terminal: a report that ends inside a line has its line ended on
// standard error as the program exits, so what follows (the English line, the shell's prompt)
// starts a line of its own; away from a terminal standard output keeps the demo's bytes alone.
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs vuelo in `dir` on a pseudo-terminal: everything the terminal showed, its "\r\n" made "\n".
std::string run_on_terminal(const std::string &dir, const std::vector<std::string> &args) {
    int terminal;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        std::vector<char *> argv{const_cast<char *>(VUELO_PROGRAM)};
        for (const auto &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        if (chdir(dir.c_str()) == 0)
            execv(VUELO_PROGRAM, argv.data());
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, got);
    close(terminal);
    waitpid(pid, nullptr, 0);
    for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;)
        shown.replace(at, 2, "\n");
    return shown;
}

TEST(console_line, a_report_without_a_line_end_is_ended_before_what_follows) {
    const std::string dir = make_temp_dir();
    const std::string shown = run_on_terminal(dir, {"--headless"});
    // The demo clears the text screen first.
    EXPECT_EQ(
        shown.rfind("\033[H\033[2Jno se pudo abrir el archivo dac.dat\nvuelo: no data set in ", 0),
        0)
        << shown;
    EXPECT_EQ(shown.back(), '\n') << shown;
}

TEST(console_line, away_from_a_terminal_standard_output_keeps_the_demos_bytes) {
    const std::string dir = make_temp_dir();
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const auto run = run_program({"--headless"});
    std::filesystem::current_path(back);
    EXPECT_EQ(run.out, "no se pudo abrir el archivo dac.dat");
    EXPECT_EQ(run.err.rfind("vuelo: no data set in reach: the current directory " + dir +
                                " lacks dac.dat, and ",
                            0),
              0)
        << run.err;
}

} // namespace
