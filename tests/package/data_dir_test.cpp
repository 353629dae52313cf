// Where vuelo reads its data when no --data is given: the current directory when it holds all
// eight files, else the set a build makes beside the program (bin/data), else the set installed
// with it (share/vuelo/data), else the current directory again, with the demo's own messages. The
// build's program is linked (or copied) into a scratch tree, so that the tree's sets are the ones
// beside it.
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The directory a run should read from.
enum class source { current, beside, installed, explicit_data, neither };

struct lookup_case {
    const char *name;
    bool current_complete; // the current directory holds all eight files
    bool current_partial;  // it holds seven, alturas.dat missing
    bool beside;           // the program's directory holds a set in data/, as a build tree does
    bool installed;        // the install tree holds its data set
    bool through_symlink;  // the program is started through a link in another directory
    bool explicit_data;    // --data names a third set
    source expected;
};

// The palette of the flight's first mode differs, so the first frame's DAC tells the sets apart.
std::map<std::string, bytes> set_marked(std::uint8_t mark) {
    bytes palette(768);
    for (int i = 0; i < 768; ++i)
        palette[i] = static_cast<std::uint8_t>(mark * 50 + i);
    return {{"p2.act", palette}};
}

struct scene {
    std::string current, beside_data, installed_data, explicit_data, program;
};

scene lay_out(const lookup_case &c) {
    scene s;
    if (c.current_complete || c.current_partial)
        s.current =
            make_data_dir(set_marked(1), c.current_partial ? std::vector<std::string>{"alturas.dat"}
                                                           : std::vector<std::string>{});
    else
        s.current = make_temp_dir();
    // The program's own path has its links resolved, so the tree's is too.
    const std::string prefix = fs::canonical(make_temp_dir());
    fs::create_directories(prefix + "/bin");
    s.program = prefix + "/bin/vuelo";
    // A second name for the build's program where the file system allows, else a copy.
    std::error_code error;
    fs::create_hard_link(VUELO_PROGRAM, s.program, error);
    if (error)
        fs::copy_file(VUELO_PROGRAM, s.program);
    s.installed_data = (fs::path(prefix + "/bin") / VUELO_DATA_FROM_BIN).lexically_normal();
    if (c.installed) {
        fs::create_directories(s.installed_data);
        fs::copy(make_data_dir(set_marked(2)), s.installed_data);
    }
    s.beside_data = prefix + "/bin/data";
    if (c.beside) {
        fs::create_directories(s.beside_data);
        fs::copy(make_data_dir(set_marked(4)), s.beside_data);
    }
    if (c.explicit_data)
        s.explicit_data = make_data_dir(set_marked(3));
    if (c.through_symlink) {
        const std::string link = make_temp_dir() + "/vuelo";
        fs::create_symlink(s.program, link);
        s.program = link;
    }
    return s;
}

const std::vector<std::string> first_frame = {"--frames", "1", "--dump-frames", "1", "--dump-raw"};

run_result run_in(const scene &s, const std::vector<std::string> &extra) {
    const auto dump = make_temp_dir();
    std::vector<std::string> args{"--headless", "--dump-dir", dump};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), first_frame.begin(), first_frame.end());
    if (chdir(s.current.c_str()) != 0)
        throw std::runtime_error("cannot enter " + s.current);
    auto run = run_command(s.program, args);
    run.dump = dump;
    return run;
}

class data_lookup : public testing::TestWithParam<lookup_case> {};

TEST_P(data_lookup, reads_the_expected_set) {
    const auto &c = GetParam();
    const scene s = lay_out(c);
    const auto run = run_in(s, c.explicit_data ? std::vector<std::string>{"--data", s.explicit_data}
                                               : std::vector<std::string>{});
    // What the build's program does with that directory named: the run to match.
    const std::string dir = c.expected == source::beside          ? s.beside_data
                            : c.expected == source::installed     ? s.installed_data
                            : c.expected == source::explicit_data ? s.explicit_data
                                                                  : s.current;
    const auto expected = run_vuelo(dir, first_frame);

    EXPECT_EQ(run.status, expected.status) << run.err;
    EXPECT_EQ(run.out, expected.out);
    if (c.expected == source::neither) {
        // The demo's own report of what it misses, as from any directory without the files, then
        // one English line on where vuelo looked.
        EXPECT_NE(run.out.find("no se pudo"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "vuelo: no data set in reach: the current directory " +
                               fs::canonical(s.current).string() + " lacks " +
                               (c.current_partial ? "alturas.dat" : "dac.dat") + ", " +
                               s.beside_data + " does not exist, and " + s.installed_data +
                               " does not exist; make a set with 'vuelo-data DIR' and run "
                               "'vuelo --data DIR'\n");
        EXPECT_EQ(expected.err, "") << "a directory named with --data gets the demo's report alone";
    } else {
        EXPECT_EQ(run.err, expected.err);
        ASSERT_TRUE(frame_dumped(expected, 1)) << expected.err;
    }
    ASSERT_EQ(frame_dumped(run, 1), frame_dumped(expected, 1));
    if (frame_dumped(run, 1)) {
        EXPECT_EQ(read_dump(run, 1).dac, read_dump(expected, 1).dac);
        EXPECT_EQ(read_dump(run, 1).pixels, read_dump(expected, 1).pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    no_data_option, data_lookup,
    testing::Values(
        lookup_case{"current_directory_wins", true, false, true, true, false, false,
                    source::current},
        lookup_case{"installed_set_from_an_empty_directory", false, false, false, true, false,
                    false, source::installed},
        lookup_case{"installed_set_when_the_current_directory_lacks_a_file", false, true, false,
                    true, false, false, source::installed},
        lookup_case{"installed_set_beside_the_file_a_symlink_names", false, false, false, true,
                    true, false, source::installed},
        lookup_case{"build_set_before_the_installed_one", false, false, true, true, false, false,
                    source::beside},
        lookup_case{"build_set_when_the_current_directory_lacks_a_file", false, true, true, false,
                    false, false, source::beside},
        lookup_case{"build_set_beside_the_file_a_symlink_names", false, false, true, false, true,
                    false, source::beside},
        lookup_case{"neither_in_an_empty_directory", false, false, false, false, false, false,
                    source::neither},
        lookup_case{"neither_runs_on_the_files_there_are", false, true, false, false, false, false,
                    source::neither},
        lookup_case{"data_option_wins_over_all", true, false, true, true, false, true,
                    source::explicit_data}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(data_lookup, help_names_the_installed_set) {
    const scene s = lay_out({"help", false, false, false, true, false, false, source::installed});
    const auto run = run_command(s.program, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(s.installed_data), std::string::npos) << run.out;
}

} // namespace
