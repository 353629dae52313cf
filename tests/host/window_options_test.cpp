/*
 * Runs the program with the options of its window and checks only what a user sees: the exit
 * status, standard output and standard error. Refusals must give status 2 and exactly one line,
 * the help must list options and keys in a fixed layout, and timed runs must report their frames
 * for each scene. The last part depends on VUELO_WINDOW: a build with a window is pointed at
 * displays that do not answer, one without is started as if it had a window.
 */
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(window_options, bad_values_end_with_status_2_and_one_line) {
    // The numbers sit just outside what is accepted, such as 0 and 17 for the scale, and --record
    // lacks its file name.
    const std::vector<std::vector<std::string>> bad{
        {"--fps", "fast"}, {"--fps", "1001"}, {"--fps", "-1"},
        {"--scale", "0"},  {"--scale", "17"}, {"--record"},
    };
    for (const auto &args : bad) {
        const auto run = run_program(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(window_options, help_lists_each_with_its_default) {
    const auto run = run_program({"--help"});
    ASSERT_EQ(run.status, 0);
    // The texts that end in a line break also require the option to stand at the end of its line,
    // with its explanation below.
    for (const char *text : {"--scale N\n", "(default 3)", "--no-aspect", "--fullscreen",
                             "--fps N|vsync\n", "(default 70)", "--look sharp|pixels|crt",
                             "--record FILE", "--timedemo", "(default: a window)"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

// The keys of the window, which its title no longer lists, each on a line of its own.
TEST(window_options, help_lists_the_window_keys) {
    const auto run = run_program({"--help"});
    ASSERT_EQ(run.status, 0);
    // The line break and two spaces tie each key to the start of a help line, so a mention within
    // a sentence does not count. A change of the help's indentation has to be made here too.
    for (const char *key :
         {"\n  F1 F2 F3 ", "\n  Esc ", "\n  F5 ", "\n  F7 ", "\n  F8 ", "\n  F9 ", "\n  F6 ",
          "\n  F10 ", "\n  F4 ", "\n  F12 ", "\n  Tab ", "\n  Alt+Enter "})
        EXPECT_NE(run.out.find(key), std::string::npos) << key;
}

// Headless, --fps only times the recording, and a run is never slowed down by it.
TEST(window_options, headless_runs_are_not_paced) {
    const auto data = make_data_dir();
    // Paced at one frame a second, 300 frames would take about 300 seconds; the limit of 30 below
    // tells that apart from a slow machine.
    const auto run = run_vuelo(data, {"--frames", "300", "--fps", "1", "--timedemo"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("flight: 300 frames, ", 0), 0) << run.out;
    const auto at = run.out.find("frames, ");
    ASSERT_NE(at, std::string::npos) << run.out;
    double seconds = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "frames, %lf", &seconds), 1) << run.out;
    EXPECT_LT(seconds, 30.0);
}

TEST(window_options, timedemo_names_its_scenes) {
    const auto run =
        run_vuelo(make_data_dir(), {"--timedemo", "--keys", "esc@5", "--frames", "20"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Searching backwards from position 0 can match only there, so this tests how the output
    // begins. The two scenes share the frames asked for: 6 + 14 = 20.
    EXPECT_EQ(run.out.rfind("flight: 6 frames, ", 0), 0) << run.out;
    EXPECT_NE(run.out.find("\nwave: 14 frames, "), std::string::npos) << run.out;
}

#if VUELO_WINDOW
// A display the session names but that does not answer is named, with why, in one line.
TEST(window_options, an_unreachable_display_is_named_with_the_reason) {
    const std::string long_display = ":" + std::string(300, '7');
    // In the third case the name holds an escape sequence that would clear the terminal; the
    // message must spell its first byte as the four characters \x1B.
    const struct {
        std::string display, says;
    } cases[] = {
        {":9797", "no X server runs on the display ':9797' that DISPLAY names"},
        {"nohost.invalid:0", "the X display 'nohost.invalid:0' that DISPLAY names cannot be "
                             "reached or refuses the connection"},
        {":9\x1b[2J", "no X server runs on the display ':9\\x1B[2J' that DISPLAY names"},
        // No socket's name is this long; the filesystem's error once ended the run in its words.
        {long_display, "no X server runs on the display '" + long_display + "'"},
    };
    // With either of these set, SDL could pick another video driver and never try the display
    // named by DISPLAY.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    for (const auto &c : cases) {
        setenv("DISPLAY", c.display.c_str(), 1);
        const auto run = run_program({"--data", make_data_dir()});
        EXPECT_EQ(run.status, 2) << c.display;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}
#else
// Started without --headless, the program must refuse, point to that option and leave standard
// output empty.
TEST(window_options, a_build_without_a_window_says_so_in_one_line) {
    const auto run = run_program({"--data", make_data_dir()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("no window"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}
#endif

} // namespace
