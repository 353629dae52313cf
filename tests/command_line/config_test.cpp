// The config file: $XDG_CONFIG_HOME/vuelo/vuelo.conf, or the file --config names, sets the
// standing preferences; the command line wins over it and --no-config reads none. A line it
// cannot take names the file and the line, and a file that is no config file at all is one line:
// either way status 2, and nothing runs.
#include "support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A config home of the test's own, holding `content` as vuelo/vuelo.conf unless it is empty.
std::string config_home(const std::string &content) {
    const std::string home = make_temp_dir();
    fs::create_directories(home + "/vuelo");
    if (!content.empty())
        write_file(home + "/vuelo/vuelo.conf", bytes(content.begin(), content.end()));
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    return home + "/vuelo/vuelo.conf";
}

// Seventy frames recorded as a GIF: its length, in the line that names it, follows --fps.
std::string recorded_length(const std::vector<std::string> &args) {
    const std::string gif = make_temp_dir() + "/run.gif";
    std::vector<std::string> all{"--headless", "--data", make_data_dir(), "--frames", "70",
                                 "--record",   gif};
    all.insert(all.end(), args.begin(), args.end());
    const auto run = run_program(all);
    std::smatch length;
    if (run.status != 0 || !std::regex_search(run.err, length, std::regex(", ([0-9.]+) s, ")))
        return "status " + std::to_string(run.status) + ": " + run.err;
    return length[1];
}

TEST(config_file, sets_preferences_the_command_line_overrides) {
    const std::string other = make_temp_dir() + "/other.conf";
    write_file(other, {'f', 'p', 's', '=', '1', '4'});
    const struct {
        const char *file; // the default config file's lines, "" for none
        std::vector<std::string> args;
        const char *length;
    } cases[] = {
        {"", {}, "1.00"},
        {"# frames a second\nfps = 35\n", {}, "2.00"},
        {"fps = 35\r\n", {}, "2.00"},
        {"; INI's comments too\n  fps=\"35\"  \n\nscale = 2\nno-aspect = true\n", {}, "2.00"},
        {"fps = 35\n", {"--fps", "70"}, "1.00"},
        {"fps = 35\n", {"--no-config"}, "1.00"},
        {"fps = 35\n", {"--config", other}, "5.00"},
        // The command line's value wins, so a bad one in the file is never read.
        {"scale = 99\n", {"--scale", "2"}, "1.00"},
    };
    for (const auto &c : cases) {
        config_home(c.file);
        EXPECT_EQ(recorded_length(c.args), c.length) << c.file;
    }
}

TEST(config_file, a_line_it_cannot_take_names_the_file_and_the_line) {
    const struct {
        const char *file;
        const char *line; // after "vuelo: FILE:"
    } cases[] = {
        {"# a comment\nscale = abc\n", "2: scale takes a whole number from 1 to 16, not 'abc'"},
        {"look = blurry\n", "1: look takes sharp, pixels or crt, not 'blurry'"},
        {"fps = 35\nfps = 70\n", "2: fps is set again (first on line 1)"},
        {"frames = 100\n", "1: frames is for one run: give it on the command line, as --frames"},
        {"keys = esc@5\n", "1: keys is for one run: give it on the command line, as --keys"},
        {"headless = true\n", "1: headless is for one run: give it on the command line, as "
                              "--headless"},
        {"config = /etc/x\n", "1: config is for one run: give it on the command line, as "
                              "--config"},
        // It needs a --record of the run's own, so as a standing setting it would refuse the
        // runs that record nothing.
        {"record-look = true\n", "1: record-look is for one run: give it on the command line, as "
                                 "--record-look"},
        {"colour = red\n", "1: 'colour' is no setting of vuelo's"},
        {"help = true\n", "1: 'help' is no setting of vuelo's"},
        {"[vuelo]\nscale = 2\n", "1: a section; vuelo's config file has NAME = VALUE lines only"},
        {"scale = 2\nzz\n", "2: 'zz' is no NAME = VALUE line"},
        {"look = sharp crt\n", "1: look takes one value (quote one that holds spaces)"},
        {"look = [sharp, crt]\n", "1: look takes one value (quote one that holds spaces)"},
        {"fullscreen = maybe\n", "1: fullscreen is a switch: true or false, not 'maybe'"},
        {"capture-dir = shots\n",
         "1: capture-dir takes an absolute path, or one starting with ~/, not 'shots'"},
        {"capture-dir = /nonexistent/shots\n",
         "1: capture-dir: capture directory '/nonexistent/shots' does not exist"},
        {"scale = 2\x1b[31m\n", "1: binary data, not a NAME = VALUE line"},
        {"view = hd\nsize = 1920x\n", "2: size is WIDTHxHEIGHT, from 1x1 to 7680x4320"},
    };
    for (const auto &c : cases) {
        const std::string file = config_home(c.file);
        const auto run = run_program({"--headless", "--frames", "1", "--data", make_data_dir()});
        EXPECT_EQ(run.status, 2) << c.file;
        EXPECT_EQ(run.out, "");
        const std::string expected = "vuelo: " + file + ":" + c.line;
        EXPECT_EQ(run.err.substr(0, expected.size()), expected) << c.file;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

// Files that are no config file at all, as the default one and through --config.
TEST(config_file, no_config_file_at_all_is_one_line_and_nothing_runs) {
    const std::string dir = make_temp_dir();
    const std::string loop = dir + "/loop.conf", directory = dir + "/directory.conf",
                      huge = dir + "/huge.conf", binary = dir + "/binary.conf",
                      fifo = dir + "/fifo.conf", missing = dir + "/missing.conf";
    fs::create_symlink(loop, loop);
    fs::create_directory(directory);
    write_file(huge, bytes(100000, '#'));
    write_file(binary, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13});
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string problem; // after the file's name
    } cases[] = {
        {loop, "' is a loop of symbolic links"},
        {directory, "' is a directory"},
        {huge, "' is 100000 bytes, more than a config file's 64 KiB"},
        {fifo, "' is not a regular file"},
        {binary, ":1: binary data, not a NAME = VALUE line"},
    };
    for (const auto &c : cases) {
        const std::string home = make_temp_dir();
        fs::create_directories(home + "/vuelo");
        const std::string as_default = home + "/vuelo/vuelo.conf";
        fs::create_symlink(c.path, as_default);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        const bool named = c.problem[0] == '\'';
        for (const bool given : {false, true}) {
            const std::string path = given ? c.path : as_default;
            std::vector<std::string> args{"--headless", "--frames",     "1", "--dump-frames", "1",
                                          "--data",     make_data_dir()};
            if (given)
                args.insert(args.end(), {"--config", c.path});
            const auto dump = make_temp_dir();
            args.insert(args.end(), {"--dump-dir", dump});
            const auto run = run_program(args);
            EXPECT_EQ(run.status, 2) << path;
            EXPECT_EQ(run.out, "");
            const std::string start =
                named ? "vuelo: config file '" + path + c.problem : "vuelo: " + path + c.problem;
            EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            EXPECT_TRUE(list_dir(dump).empty()) << path;
        }
        // With --no-config the default file is not read at all.
        const auto run =
            run_program({"--headless", "--frames", "1", "--data", make_data_dir(), "--no-config"});
        EXPECT_EQ(run.status, 0) << c.path << ": " << run.err;
    }
    setenv("XDG_CONFIG_HOME", make_temp_dir().c_str(), 1);
    const auto run = run_program({"--headless", "--frames", "1", "--config", missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vuelo: config file '" + missing + "' does not exist; try 'vuelo --help'\n");
}

} // namespace
