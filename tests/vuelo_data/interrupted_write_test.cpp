// vuelo-data killed (SIGKILL, which nothing can catch) at each step of writing a set over another:
// the directory keeps the old set whole, or the new set waits whole to be moved into place, and
// the next run finishes the move before anything else and leaves no temporaries.
#include "support.h"
#include "write_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

const std::vector<std::string> data_files = {"alturas.dat", "colores.dat", "colores.raw",
                                             "dac.dat",     "p2.act",      "p4.act",
                                             "p5.act",      "sin.raw"};

std::map<std::string, bytes> set_of_seed(const char *seed) {
    const std::string dir = make_temp_dir();
    if (run_vuelo_data({dir, "--seed", seed}).status != 0)
        throw std::runtime_error("vuelo-data failed");
    std::map<std::string, bytes> set;
    for (const std::string &name : data_files)
        set[name] = read_file(dir + "/" + name);
    return set;
}

struct kill_point {
    const char *name;
    const char *call; // the system call that the signal comes on, the when-th time
    int when;
    bool new_set; // the new set was whole before it, so the next run finishes placing it
};

void PrintTo(const kill_point &k, std::ostream *out) {
    *out << k.name;
}

// The run links its eight files into a folder (linkat), renames the folder once all are whole
// (the first renameat), moves the eight out of it (renameat 2 to 9) and removes it (unlinkat).
const kill_point kill_points[] = {
    {"while_writing_the_fourth_file", "linkat", 4, false},
    {"before_the_set_is_whole", "renameat", 1, false},
    {"before_the_first_file_moves", "renameat", 2, true},
    {"before_the_second_file_moves", "renameat", 3, true},
    {"before_the_third_file_moves", "renameat", 4, true},
    {"before_the_fourth_file_moves", "renameat", 5, true},
    {"before_the_fifth_file_moves", "renameat", 6, true},
    {"before_the_sixth_file_moves", "renameat", 7, true},
    {"before_the_seventh_file_moves", "renameat", 8, true},
    {"before_the_last_file_moves", "renameat", 9, true},
    {"before_the_empty_folder_goes", "unlinkat", 1, true},
};

// vuelo-data writing seed `seed`'s set into `out`, killed at `k`.
run_result run_killed(const kill_point &k, const std::string &out, const char *seed) {
    const std::string inject =
        std::string(k.call) + ":signal=SIGKILL:when=" + std::to_string(k.when);
    return run_command(STRACE,
                       {"-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + k.call, "-e",
                        "inject=" + inject, VUELO_DATA_PROGRAM, out, "--seed", seed});
}

class killed_run : public testing::TestWithParam<kill_point> {};

TEST_P(killed_run, leaves_one_whole_set_that_the_next_run_finishes) {
    static const auto old_set = set_of_seed("1"), new_set = set_of_seed("2");
    const kill_point &k = GetParam();
    const std::string out = make_temp_dir();
    ASSERT_EQ(run_vuelo_data({out, "--seed", "1"}).status, 0);
    write_file(out + "/notes.txt", {'m', 'i', 'n', 'e'});

    const run_result killed = run_killed(k, out, "2");
    ASSERT_NE(killed.status, 0) << "the run was not killed";
    ASSERT_EQ(killed.out, "") << "the run was not killed";
    // Each file is the new one, in place or still waiting in the folder, or all are the old.
    for (const std::string &name : data_files) {
        const bytes here = read_file(out + "/" + name);
        if (!k.new_set) {
            EXPECT_EQ(here, old_set.at(name)) << name;
        } else if (here != new_set.at(name)) {
            EXPECT_EQ(here, old_set.at(name)) << name;
            EXPECT_EQ(read_file(out + "/" + set_being_placed + "/" + name), new_set.at(name))
                << name;
        }
    }

    // The next run finishes or removes what the killed one left before it fails on its own
    // files, which the disk refuses.
    run_result next;
    {
        const file_size_limit limit(1000);
        next = run_vuelo_data({out, "--seed", "3"});
    }
    EXPECT_EQ(next.status, 2) << next.err;
    std::vector<std::string> expected = data_files;
    expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list_dir(out), expected) << "no temporaries left";
    for (const std::string &name : data_files)
        EXPECT_EQ(read_file(out + "/" + name), (k.new_set ? new_set : old_set).at(name)) << name;
    EXPECT_EQ(read_file(out + "/notes.txt"), (bytes{'m', 'i', 'n', 'e'}));
}

// The demo, started on a set that a killed run was moving into place, finishes the move before it
// reads a file, so it never shows half of each set.
TEST(killed_run_then_demo, reads_the_new_set_whole) {
    static const auto new_set = set_of_seed("2");
    const std::string out = make_temp_dir();
    ASSERT_EQ(run_vuelo_data({out, "--seed", "1"}).status, 0);
    const run_result killed =
        run_killed({"before_the_fourth_file_moves", "renameat", 5, true}, out, "2");
    ASSERT_NE(killed.status, 0) << "the run was not killed";
    ASSERT_TRUE(file_exists(out + "/" + set_being_placed));

    const run_result run = run_vuelo(out, {"--frames", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(list_dir(out), data_files) << "the move finished, its folder gone";
    for (const std::string &name : data_files)
        EXPECT_EQ(read_file(out + "/" + name), new_set.at(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(steps, killed_run, testing::ValuesIn(kill_points),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
