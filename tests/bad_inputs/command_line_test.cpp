// Bad key scripts, frame numbers and dump directories, and dumps onto a disk that refuses them:
// each ends the real program with status 2 and one line naming what is wrong, and a frame that
// cannot be written leaves no file behind, torn or temporary.
#include "support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test starts the program as a process of its own and judges it by its exit status, its
// output streams and, in several cases, the files left behind. The two parameterised suites share
// one table row type: one adds options to an otherwise ordinary run, the other gives whole command
// lines with a placeholder for the data directory. The plain tests cover what a row cannot set up:
// a vanished working directory, folders that cannot be made and a limit on file size. Such setup
// must be in place before the program starts and, where it alters the test process, be undone
// before the results are checked.
struct bad_option_case {
    const char *name;
    std::vector<std::string> args;
    const char *message; // the one line on standard error, after "vuelo: "
};

// The plain tests below that reuse this suite name do not use this class: TEST derives from
// testing::Test, so GetParam is not available there. The names do not clash, because googletest
// puts the instantiation's prefix before the suite name of the parameterised ones.
class bad_option : public testing::TestWithParam<bad_option_case> {};

TEST_P(bad_option, ends_with_status_2_and_one_line_before_anything_runs) {
    const auto &c = GetParam();
    const auto run = run_vuelo(make_data_dir(), c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The whole text is compared, so a second line, an added warning or a missing newline fails as
    // surely as a wrong message.
    EXPECT_EQ(run.err, std::string("vuelo: ") + c.message + "\n");
    // An empty dump directory shows that the option was refused before a frame was written.
    // fs::is_empty throws on a path that does not exist, so run_vuelo has to have made the
    // directory even for a refused run.
    EXPECT_TRUE(fs::is_empty(run.dump));
}

// The rows sit on the edges of the parser. The largest frame is 2147483647, so 2147483648 is the
// first one refused, and eleven digits check a number far beyond 32 bits. In '4-' the part after
// the dash is empty, hence the bad number ''; in 'esc@1,,space@2' the item between the commas is.
// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    keys_and_frames, bad_option,
    testing::Values(
        bad_option_case{"unknown_key_name",
                        {"--keys", "tab@3"},
                        "--keys: bad key 'tab' in 'tab@3'; try 'vuelo --help'"},
        bad_option_case{"upper_case_name",
                        {"--keys", "ESC@3"},
                        "--keys: bad key 'ESC' in 'ESC@3'; try 'vuelo --help'"},
        bad_option_case{"hex_key_of_three_digits",
                        {"--keys", "0x1b0@3"},
                        "--keys: bad key '0x1b0' in '0x1b0@3'; try 'vuelo --help'"},
        bad_option_case{"control_byte_shown_escaped",
                        {"--keys", "\t@3"},
                        "--keys: bad key '\\x09' in '\\x09@3'; try 'vuelo --help'"},
        bad_option_case{"no_frame",
                        {"--keys", "esc"},
                        "--keys: bad key item 'esc' (expected KEY@FRAME); try 'vuelo --help'"},
        bad_option_case{"empty_item",
                        {"--keys", "esc@1,,space@2"},
                        "--keys: bad key item '' (expected KEY@FRAME); try 'vuelo --help'"},
        bad_option_case{"frame_not_a_number",
                        {"--keys", "esc@ten"},
                        "--keys: bad frame number 'ten' in key item 'esc@ten'; try 'vuelo --help'"},
        bad_option_case{"negative_frame",
                        {"--keys", "esc@-1"},
                        "--keys: bad frame number '-1' in key item 'esc@-1'; try 'vuelo --help'"},
        bad_option_case{"frame_past_the_largest",
                        {"--keys", "esc@2147483648"},
                        "--keys: frame number '2147483648' is too large in key item "
                        "'esc@2147483648'; try 'vuelo --help'"},
        bad_option_case{"frame_of_eleven_digits",
                        {"--keys", "esc@99999999999"},
                        "--keys: frame number '99999999999' is too large in key item "
                        "'esc@99999999999'; try 'vuelo --help'"},
        bad_option_case{
            "run_of_negative_frames",
            {"--frames", "-5"},
            "--frames takes a frame number from 1 to 2147483647, not '-5'; try 'vuelo --help'"},
        bad_option_case{"run_past_the_largest_frame",
                        {"--frames", "2147483648"},
                        "--frames takes a frame number from 1 to 2147483647, not '2147483648'; try "
                        "'vuelo --help'"},
        bad_option_case{
            "dump_of_frame_0",
            {"--dump-frames", "0"},
            "--dump-frames: frame number '0' must be at least 1 in frame list item '0'; try "
            "'vuelo --help'"},
        bad_option_case{
            "dump_range_without_end",
            {"--dump-frames", "4-"},
            "--dump-frames: bad frame number '' in frame list item '4-'; try 'vuelo --help'"},
        bad_option_case{"dump_range_backwards",
                        {"--dump-frames", "9-2"},
                        "--dump-frames: range ends before it starts in frame list item '9-2'; try "
                        "'vuelo --help'"}),
    [](const auto &info) { return std::string(info.param.name); });

// Whole command lines, DATA standing for a data set.
class bad_command_line : public testing::TestWithParam<bad_option_case> {};

TEST_P(bad_command_line, ends_with_status_2_and_one_line) {
    const auto &c = GetParam();
    const std::string data = make_data_dir();
    // The data directory's path is known only once the test runs, long after the table is built,
    // so rows write DATA for it. The same function fills arguments and message, which keeps the
    // two in step: 'DATA/nowhere' becomes the same path in both.
    const auto fill = [&](std::string text) {
        // Only the first DATA in a string is replaced, which is enough while no row has two in one
        // string. The search minds case, so '--data' and 'data directory' stay as they are.
        if (const auto at = text.find("DATA"); at != std::string::npos)
            text.replace(at, 4, data);
        return text;
    };
    std::vector<std::string> args;
    for (const auto &arg : c.args)
        args.push_back(fill(arg));
    const auto run = run_program(args);
    const std::string message = fill(c.message);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vuelo: " + message + "\n");
}

// The expected tails differ by kind: an unknown option or a value out of range ends with the hint
// to try --help, while a path that is empty, missing or not a directory does not.
INSTANTIATE_TEST_SUITE_P(
    names_and_paths, bad_command_line,
    testing::Values(
        bad_option_case{"unknown_option",
                        {"--headless", "--bogus"},
                        "unknown option or argument '--bogus'; try 'vuelo --help'"},
        bad_option_case{"stray_argument",
                        {"--headless", "frames"},
                        "unknown option or argument 'frames'; try 'vuelo --help'"},
        bad_option_case{"scale_out_of_range",
                        {"--headless", "--scale", "17"},
                        "--scale takes a whole number from 1 to 16, not '17'; try 'vuelo --help'"},
        bad_option_case{"unknown_look",
                        {"--headless", "--look", "fuzzy"},
                        "--look takes sharp, pixels or crt, not 'fuzzy'; try 'vuelo --help'"},
        bad_option_case{"empty_dump_dir",
                        {"--headless", "--data", "DATA", "--frames", "1", "--dump-dir", ""},
                        "--dump-dir takes a path, not an empty name"},
        bad_option_case{"empty_data_dir",
                        {"--headless", "--data", "", "--frames", "1"},
                        "--data takes a path, not an empty name"},
        bad_option_case{"empty_recording",
                        {"--headless", "--data", "DATA", "--frames", "1", "--record", ""},
                        "--record takes a path, not an empty name"},
        bad_option_case{"empty_capture_dir",
                        {"--headless", "--data", "DATA", "--capture-dir", ""},
                        "--capture-dir takes a path, not an empty name"},
        bad_option_case{"data_dir_that_is_a_device",
                        {"--headless", "--data", "/dev/zero"},
                        "data directory '/dev/zero' is not a directory"},
        bad_option_case{"data_dir_missing",
                        {"--headless", "--data", "DATA/nowhere"},
                        "data directory 'DATA/nowhere' does not exist"}),
    [](const auto &info) { return std::string(info.param.name); });

// Every way the option library could refuse a command line, said in the program's words: one
// line that names the option, none of the library's own phrases.
TEST(bad_command_line, speaks_the_programs_words_and_names_the_option) {
    // Where the mistake belongs to an option, the line must name that option; where a word belongs
    // to none, the line must quote the word itself. So '--inspect 1:0,0 2:0,0' is expected to name
    // '2:0,0', the value left over, and not --inspect.
    const struct {
        std::vector<std::string> args;
        const char *option; // the option the line names
    } cases[] = {
        {{"--quality", "best"}, "--quality"},
        {{"--scale", "abc"}, "--scale"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "3.5"}, "--scale"},
        {{"--jobs", "257"}, "--jobs"},
        {{"--fps", "fast"}, "--fps"},
        {{"--frames", "1", "--frames", "2"}, "--frames"},
        {{"--look", "sharp", "--look", "crt"}, "--look"},
        {{"--look"}, "--look"},
        {{"--look="}, "--look"},
        {{"--frames"}, "--frames"},
        {{"--data"}, "--data"},
        {{"--inspect"}, "--inspect"},
        {{"--inspect", "1:0,0", "2:0,0"}, "'2:0,0'"},
        {{"--config"}, "--config"},
        {{"--headless=maybe"}, "--headless"},
        {{"--dump-raw=perhaps"}, "--dump-raw"},
        {{"--pause-at", "soon"}, "--pause-at"},
        {{"--keys", "esc@x"}, "--keys"},
        {{"--dump-frames", "a"}, "--dump-frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--moment", "gopher://x"}, "--moment"},
        {{"--bogus=1"}, "'--bogus=1'"},
        {{"-x"}, "'-x'"},
        {{"--", "x"}, "'x'"},
    };
    // These are matched as plain substrings with case, anywhere in the line. 'Expected' therefore
    // does not catch the program's own '(expected KEY@FRAME)', but a new message with a capital
    // 'Value' in it would fail here.
    const char *const library_words[] = {"Value",     "required",     "At Most",  "At Least",
                                         "{",         "in range",     "Run with", "--help for",
                                         "Could not", "not expected", "INI",      "ConversionError",
                                         "TEXT",      "INT",          "Expected", "allowed"};
    for (const auto &c : cases) {
        // A line the program took would run on an empty data directory and end at once.
        std::vector<std::string> args{"--headless", "--no-config", "--data", make_temp_dir()};
        // The case's words go last, so that an option given without its value, such as '--look',
        // has nothing after it that could be taken for one.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = run_program(args);
        const std::string shown = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        // rfind from position 0 can match only at the very start, so this asks whether the line
        // begins with the prefix.
        EXPECT_EQ(run.err.rfind("vuelo: ", 0), 0) << run.err;
        // The first newline must also be the last character, which means exactly one line. For an
        // empty string both sides come to npos and agree, so it is the prefix check above that
        // catches silence.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find(c.option), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("; try 'vuelo --help'\n"), std::string::npos) << run.err;
        for (const char *words : library_words)
            EXPECT_EQ(run.err.find(words), std::string::npos) << words << " in " << run.err;
    }
}

// Started in a directory removed meanwhile: absolute paths still work, relative ones are refused.
TEST(bad_command_line, a_removed_starting_directory) {
    const std::string data = make_data_dir(), dump = make_temp_dir();
    const std::string gone = make_temp_dir() + "/gone";
    // The first two cases differ only in the dump directory, absolute or relative, so the refusal
    // can come from nothing else. The third gives no data directory at all.
    const struct {
        std::vector<std::string> args;
        int status;
        const char *err;
    } cases[] = {
        {{"--headless", "--data", data, "--frames", "1", "--dump-frames", "1", "--dump-dir", dump},
         0,
         ""},
        {{"--headless", "--data", data, "--frames", "1", "--dump-frames", "1", "--dump-dir",
          "shots"},
         2,
         "vuelo: the current directory no longer exists, so --dump-dir 'shots' must be an "
         "absolute path\n"},
        {{"--headless", "--frames", "1"},
         2,
         "vuelo: the current directory no longer exists; give --data DIR as an absolute path\n"},
    };
    // Taken before the first chdir, since the current path can no longer be asked for once its
    // directory is gone.
    const auto back = fs::current_path();
    for (const auto &c : cases) {
        // The test process itself steps into the directory and then removes it, because the
        // program inherits its working directory from here. It is made anew for each case.
        fs::create_directory(gone);
        ASSERT_EQ(chdir(gone.c_str()), 0);
        fs::remove(gone);
        const auto run = run_program(c.args);
        // Going back comes before the checks and the next round, so that nothing else in the test
        // process runs from a removed directory.
        fs::current_path(back);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_EQ(run.err, c.err);
    }
    // Status 0 alone would not show that the absolute dump path was used; the first case must also
    // have left its picture there.
    EXPECT_TRUE(file_exists(dump + "/frame-000001.png"));
}

// This is the accepted side of the limit: 2147483647 passes where 2147483648 is refused above.
// With only three frames run the key never falls due, and the empty error output shows that no
// warning is given for it.
TEST(bad_option, a_key_for_a_frame_never_reached_is_accepted_and_never_typed) {
    const auto run = run_vuelo(make_data_dir(), {"--keys", "esc@2147483647", "--frames", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// A file where a folder of the path should be, a name longer than the filesystem takes (which
// made the program abort on an escaping exception), or a folder the user may not enter: one line
// with the reason, status 2, nothing run.
TEST(bad_option, a_dump_directory_that_cannot_be_made) {
    const auto scratch = make_temp_dir();
    // The unprivileged run has to pass through this directory to reach both the program's copy and
    // the locked folder, so others must be able to enter it.
    fs::permissions(scratch, fs::perms(0755));
    const auto parent = scratch + "/a-file", locked = scratch + "/locked";
    write_file(parent, {1});
    fs::create_directory(locked);
    // For root, 0700 shuts out the user nobody, who makes that run. For an ordinary user, who owns
    // the folder, 0500 takes away the right to create anything inside. Either way the owner can
    // still list it for the last check.
    fs::permissions(locked, fs::perms(geteuid() == 0 ? 0700 : 0500));
    // Root may enter any folder: that run is made as nobody, with a copy of the program and a
    // data set nobody may read.
    const auto program = scratch + "/vuelo", data = make_data_dir();
    fs::copy_file(VUELO_PROGRAM, program);
    fs::permissions(data, fs::perms(0755));
    // The reasons are the system's own error texts. The 300-letter name is over the 255 bytes that
    // common filesystems allow for one name.
    const struct {
        std::string dump;
        bool unprivileged;
        const char *reason;
    } cases[] = {
        {parent + "/frames", false, "Not a directory"},
        {scratch + "/" + std::string(300, 'a') + "/frames", false, "File name too long"},
        {locked + "/frames", true, "Permission denied"},
    };
    for (const auto &c : cases) {
        const std::vector<std::string> args{"--headless", "--no-config", "--data",        data,
                                            "--frames",   "1",           "--dump-frames", "1",
                                            "--dump-dir", c.dump};
        std::vector<std::string> as_nobody{"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                           program};
        as_nobody.insert(as_nobody.end(), args.begin(), args.end());
        // Only the permission case run by root goes through SETPRIV; an ordinary user is already
        // held back by the folder's mode and runs the program directly.
        const auto run =
            c.unprivileged && geteuid() == 0 ? run_command(SETPRIV, as_nobody) : run_program(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "vuelo: cannot create dump directory '" + c.dump + "': " + c.reason + "\n");
    }
    EXPECT_EQ(list_dir(locked), std::vector<std::string>{});
}

// With --dump-raw a frame is more than one file, a PNG and a .vga, so a failure can fall between
// the two.
const std::vector<std::string> dump_first_frame = {"--frames", "1", "--dump-frames", "1",
                                                   "--dump-raw"};

TEST(full_disk, a_frame_that_cannot_be_written_is_an_error_naming_it_and_leaves_nothing) {
    const auto data = make_data_dir();
    const auto whole = run_vuelo(data, dump_first_frame);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto png_size = fs::file_size(whole.dump + "/frame-000001.png");
    // The second case below needs a PNG that fits within its limit of 63999 bytes, so that the
    // .vga is the file refused. A PNG of 64000 bytes or more would be stopped first and the case
    // would test the wrong file.
    ASSERT_LT(png_size, 64000u);

    const struct {
        const char *name;
        rlim_t limit;
        const char *refused;              // the file the disk refuses
        std::vector<std::string> written; // what the dump directory holds afterwards
    } cases[] = {
        {"the PNG", 200, "frame-000001.png", {}},
        // A frame is all its files or none of them.
        {"the video memory", 63999, "frame-000001.vga", {}},
    };
    for (const auto &c : cases) {
        // Declared outside the block so that the result outlives the limit, which is held only
        // while the program runs and not during the checks.
        run_result run;
        {
            const file_size_limit limit(c.limit);
            run = run_vuelo(data, dump_first_frame);
        }
        EXPECT_EQ(run.status, 2) << c.name;
        // The message must give the file's final name, not a temporary one. What follows the colon
        // is left open, as it is the reason for the failure.
        EXPECT_EQ(run.err.rfind("vuelo: cannot write '" + run.dump + "/" + c.refused + "': ", 0), 0)
            << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        // The whole listing is compared, so a temporary file left behind fails too. In the second
        // case the PNG had room, yet it must not remain without its .vga.
        EXPECT_EQ(list_dir(run.dump), c.written) << c.name;
        for (const auto &name : c.written)
            EXPECT_EQ(read_file(run.dump + "/" + name), read_file(whole.dump + "/" + name));
    }
}

// A palette is 768 bytes and a map 65536, so a limit of 10000 lets the first be written and stops
// the second. The final empty listing thus shows that files which did fit are not left as half a
// set.
TEST(full_disk, vuelo_data_writes_the_whole_set_or_nothing) {
    const auto out = make_temp_dir() + "/set";
    run_result run;
    {
        // Room for the palettes, not for the maps.
        const file_size_limit limit(10000);
        run = run_vuelo_data({out});
    }
    EXPECT_EQ(run.status, 2);
    // Only the directory is checked, not which file was refused, so the test does not depend on
    // the order in which the maps are written.
    EXPECT_NE(run.err.find("cannot write '" + out + "/"), std::string::npos) << run.err;
    EXPECT_EQ(list_dir(out), std::vector<std::string>{});
}

} // namespace
