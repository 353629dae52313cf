/*
 * Checks the small parsers behind the options by direct calls, then the whole program by its exit
 * status, output and files. Each parser takes text, fills a result passed by reference and returns
 * an empty string, or else a reason for refusing. The program tests start the built program
 * through run_program and expect a bad option to end it with status 2 and a single line of error.
 * The help tests read the text of --help by lines or as one run of words, and feed its examples
 * back to the program.
 */
#include "command_line/scripts.h"
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Items are KEY@FRAME, where KEY is a name, a single character or a hexadecimal byte. In '@@9' the
// first '@' is the key itself, and '2@2147483647' is the digit 2 at the highest frame accepted.
TEST(key_script, names_bytes_characters_and_frames) {
    std::vector<scripted_key> keys;
    ASSERT_EQ(parse_key_script("esc@0,enter@1,space@2,amp@3,middot@4,iquest@5,0x00@6,0x48@6,"
                               "0XfA@7,q@8,@@9,2@2147483647",
                               keys),
              "");
    // Two keys may share a frame, as at frame 6, and must stay in the order they were written.
    // Frame 0 is valid here, unlike in a frame list.
    const std::vector<std::pair<long, int>> expected{
        {0, 0x1B}, {1, 0x0D}, {2, 0x20}, {3, 0x26}, {4, 0xFA}, {5, 0xA8},
        {6, 0x00}, {6, 0x48}, {7, 0xFA}, {8, 'q'},  {9, '@'},  {2147483647, '2'}};
    // A wrong count has to stop the test, as the loop uses the index of `keys` on `expected` too.
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].frame, expected[i].first) << i;
        EXPECT_EQ(keys[i].byte, expected[i].second) << i;
    }
}

TEST(key_script, empty_types_nothing) {
    std::vector<scripted_key> keys;
    EXPECT_EQ(parse_key_script("", keys), "");
    EXPECT_TRUE(keys.empty());
}

TEST(key_script, rejects_malformed_items) {
    // Each string breaks one rule: '0x1' and '0x123' show that a hexadecimal byte takes exactly
    // two digits, 'esc@2147483648' is one past the last frame, and a comma at either end leaves an
    // empty item.
    for (const char *bad : {"esc", "esc@", "@5", "escape@1", "0x1@1", "0x123@1", "0xZZ@1", "ab@1",
                            "esc@-1", "esc@1.5", "esc@2147483648", "esc@99999999999999", "esc@1,",
                            ",esc@1", "esc@ 1", "\t@1"}) {
        std::vector<scripted_key> keys;
        EXPECT_NE(parse_key_script(bad, keys), "") << "'" << bad << "'";
    }
}

// Both ends of a range belong to it, ranges may come in any order, and '7-7' is a range of one
// frame.
TEST(frame_list, numbers_and_ranges) {
    std::vector<frame_range> ranges;
    ASSERT_EQ(parse_frame_list("1,2,40,100-110,7-7", ranges), "");
    for (long frame : {1, 2, 40, 100, 105, 110, 7})
        EXPECT_TRUE(frame_listed(ranges, frame)) << frame;
    // Mostly the direct neighbours of listed frames, such as 99 and 111 around 100-110, where an
    // end that is off by one would show.
    for (long frame : {0, 3, 39, 41, 99, 111, 6, 8})
        EXPECT_FALSE(frame_listed(ranges, frame)) << frame;
    // Frames count from 1 here, so '0' is refused. So are an empty list, a range that runs
    // backwards and a number past 2147483647.
    for (const char *bad : {"", "0", "-1", "1-", "-5", "5-3", "1,,2", "a", "1-2-3", "3000000000"}) {
        std::vector<frame_range> r;
        EXPECT_NE(parse_frame_list(bad, r), "") << "'" << bad << "'";
    }
}

// The form is FRAME:X,Y on a screen of 320 by 200, so 319,199 is the last point accepted, while x
// 320 and y 200 are each one too far.
TEST(inspected_pixel, frame_and_a_point_of_the_screen) {
    inspected_pixel p{};
    ASSERT_EQ(parse_inspected_pixel("40:319,199", p), "");
    EXPECT_EQ(p.frame, 40);
    EXPECT_EQ(p.x, 319);
    EXPECT_EQ(p.y, 199);
    for (const char *bad : {"", "40", "40:1", "0:1,1", "40:320,0", "40:0,200", "40:-1,0", "40:1,",
                            ":1,1", "40:1,2,3", "40,1:2", "40:0x1,2", "40:1000,1"}) {
        inspected_pixel q{};
        EXPECT_NE(parse_inspected_pixel(bad, q), "") << "'" << bad << "'";
    }
}

// The faults are of different kinds, from an unknown option to a directory that cannot be made,
// yet all must end the same way: status 2, nothing on standard output and one line of error.
TEST(command_line, bad_options_end_with_status_2_and_one_line_before_anything_runs) {
    const auto data = make_data_dir();
    // A path beneath a regular file can never be created, so blocked + "/sub" fails as a dump
    // directory for any user.
    const auto blocked = make_temp_dir() + "/file";
    write_file(blocked, {1});
    const char *const read_only = "/proc/sys";
    const std::vector<std::vector<std::string>> cases{
        {"--bogus"},
        {"--keys", "escape@1"},
        {"--keys", "esc@-3"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--dump-frames", "5-2"},
        {"--inspect", "5:320,0"},
        {"--inspect", "1:0,0", "--dump-dir", blocked + "/sub"},
        {"--dump-frames", "1", "--dump-dir", blocked + "/sub"},
        {"--data", data + "/nowhere"},
    };
    for (const auto &args : cases) {
        std::vector<std::string> all{"--headless", "--data", data};
        all.insert(all.end(), args.begin(), args.end());
        const auto run = run_program(all);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        // Needed by the check after it: on an empty string find returns npos and size() - 1 wraps
        // round to the same value, so no message at all would pass as one line.
        ASSERT_FALSE(run.err.empty()) << args[0];
        // The first line break must be the last character, which proves both that there is just
        // one line and that it is ended.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    // A directory nobody may write in, root included: the kernel judges writes to its settings
    // tree by the tree's own modes, with no override for root.
    ASSERT_NE(access(read_only, W_OK), 0) << read_only << " is writable here";
    const auto run =
        run_program({"--headless", "--data", data, "--dump-frames", "1", "--dump-dir", read_only});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, std::string("vuelo: cannot write to dump directory '") + read_only + "'\n");
}

TEST(command_line, relative_dump_dir_is_taken_from_the_starting_directory) {
    const auto data = make_data_dir();
    const auto start = make_temp_dir();
    // The program inherits this directory when it starts. The change lasts for the rest of the
    // test process, so later tests should not count on the directory they began in.
    ASSERT_EQ(chdir(start.c_str()), 0);
    const auto run = run_program({"--headless", "--data", data, "--frames", "1", "--dump-frames",
                                  "1", "--dump-dir", "shots"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(file_exists(start + "/shots/frame-000001.png"));
    // The relative path must not be resolved against the data directory.
    EXPECT_FALSE(file_exists(data + "/shots"));
}

TEST(command_line, help_lists_the_headless_options) {
    const auto run = run_program({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char *option : {"--headless", "--data", "--keys", "--frames", "--dump-frames",
                               "--dump-dir", "--dump-raw"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

// Each option alone on its line with the name of its value, its defaults said in words in the
// description below it, never the option library's "N:INT in [1 - 16]=3".
TEST(command_line, help_reads_as_a_manual_summary) {
    const auto run = run_program({"--help"});
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        for (const char *raw : {":INT", ":TEXT", "INT in [", "]=", "TEXT:"})
            EXPECT_EQ(line.find(raw), std::string::npos) << line;
        // An option's own line is told from its description by an indent of exactly two spaces
        // followed by '--'.
        if (line.rfind("  --", 0) == 0) {
            ++options;
            // After the indent at most one space is allowed, between the option and its value's
            // name. In '  --scale N' the space is at index 9 and the search from 10 finds none; a
            // description on the same line would add a second. An option without a value has to be
            // caught first, since npos + 1 is 0 and the second search would then find the indent.
            EXPECT_EQ(line.find(' ', 2) == std::string::npos ||
                          line.find(' ', line.find(' ', 2) + 1) == std::string::npos,
                      true)
                << line;
        }
    }
    // Without a least count the checks on option lines would pass if no line matched.
    EXPECT_GE(options, 10) << run.out;
    EXPECT_NE(run.out.find("  --scale N\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(default 3)"), std::string::npos) << run.out;
}

// --data's help gives the order directories are tried in, those beside the program by their paths.
TEST(command_line, help_names_the_data_lookup_in_order) {
    const auto run = run_program({"--help"});
    // The help is wrapped, so a phrase may be split over two lines. Joining the words with single
    // spaces lets the searches below match wherever the breaks fall.
    std::string flat;
    std::istringstream words(run.out);
    for (std::string word; words >> word;)
        flat += (flat.empty() ? "" : " ") + word;
    const std::string bin = std::filesystem::path(VUELO_PROGRAM).parent_path().string();
    const auto current = flat.find("reads the current directory when it holds all eight");
    const auto beside = flat.find("else the set beside the program: " + bin + "/data, else ");
    // The search starts at `beside`, so an earlier mention of the path in the text cannot be taken
    // for this one.
    const auto installed = flat.find("/share/vuelo/data", beside);
    const auto again = flat.find("else the current directory, where the demo names");
    ASSERT_NE(current, std::string::npos) << flat;
    ASSERT_NE(beside, std::string::npos) << flat;
    EXPECT_LT(current, beside);
    EXPECT_LT(beside, installed);
    EXPECT_LT(installed, again);
}

// After the options: the keys, and examples that run as they are written.
TEST(command_line, help_ends_with_the_keys_and_examples) {
    const auto run = run_program({"--help"});
    const auto keys = run.out.find("\nKeys in the window:\n"),
               examples = run.out.find("\nExamples:\n");
    ASSERT_NE(keys, std::string::npos) << run.out;
    ASSERT_NE(examples, std::string::npos) << run.out;
    EXPECT_LT(keys, examples);
    // The label must follow a line break and two spaces and be followed by a space, so a key
    // merely mentioned in a description does not count.
    for (const char *key :
         {"Esc", "F1 F2 F3", "F5", "F6", "F7", "F8", "F9", "F10", "F12", "Tab", "Alt+Enter"})
        EXPECT_NE(run.out.find("\n  " + std::string(key) + " "), std::string::npos) << key;
    std::istringstream lines(run.out.substr(examples));
    int shown = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  vuelo ", 0) != 0)
            continue;
        ++shown;
        // Each names options the program has: with --help after them, an unknown one ends it
        // with status 2.
        std::vector<std::string> args;
        // Words are split at whitespace and no shell is involved, so an example that relied on
        // quoting would reach the program with its quotes still in place.
        std::istringstream words(line);
        for (std::string word; words >> word;)
            args.push_back(word);
        // The first word is the program's name, which run_program supplies itself.
        args.erase(args.begin());
        args.push_back("--help");
        EXPECT_EQ(run_program(args).status, 0) << line;
    }
    // The count also guards the loop, which would pass if no example were recognised. It has to
    // change when an example is added to the help or removed.
    EXPECT_EQ(shown, 3) << run.out;
}

} // namespace
