// The vuelo-data program as a user runs it: the files it writes, and what a failure leaves.
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

const std::vector<std::string> data_files = {"alturas.dat", "colores.dat", "colores.raw",
                                             "dac.dat",     "p2.act",      "p4.act",
                                             "p5.act",      "sin.raw"};

TEST(cli, writes_the_eight_files_alike_on_every_run) {
    const std::string a = make_temp_dir() + "/new/dir", b = make_temp_dir();
    ASSERT_EQ(run_vuelo_data({a, "--seed", "99"}).status, 0);
    ASSERT_EQ(run_vuelo_data({b, "--seed", "99"}).status, 0);
    EXPECT_EQ(list_dir(a), data_files) << "no temporary files left behind";
    for (const std::string &name : data_files)
        EXPECT_EQ(read_file(a + "/" + name), read_file(b + "/" + name)) << name;
}

struct failing_run {
    const char *name;
    std::vector<std::string> args; // after OUTDIR; "BROKEN" and "HUGE" stand for PNGs below
};

void PrintTo(const failing_run &r, std::ostream *out) {
    *out << r.name;
}

class cli_failure : public testing::TestWithParam<failing_run> {};

TEST_P(cli_failure, exits_2_with_one_line_and_leaves_the_directory_alone) {
    const std::string scratch = make_temp_dir();
    const std::string broken = scratch + "/broken.png";
    // A PNG signature and header cut short.
    write_file(broken, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'});
    // A whole, valid PNG whose header claims 1,000,000 x 1,000,000 pixels.
    const std::string huge = scratch + "/huge.png";
    write_file(huge,
               {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                0x44, 0x52, 0x00, 0x0f, 0x42, 0x40, 0x00, 0x0f, 0x42, 0x40, 0x08, 0x02, 0x00, 0x00,
                0x00, 0xd3, 0x0f, 0xaf, 0x2a, 0x00, 0x00, 0x00, 0x09, 0x49, 0x44, 0x41, 0x54, 0x78,
                0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x5e, 0xff, 0x7d, 0xf9, 0x00, 0x00,
                0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82});
    const std::string out = scratch + "/out";
    std::filesystem::create_directory(out);
    write_file(out + "/dac.dat", {1, 2, 3});

    std::vector<std::string> args{out};
    for (const std::string &a : GetParam().args)
        args.push_back(a == "BROKEN" ? broken : a == "HUGE" ? huge : a);
    const run_result run = run_vuelo_data(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(list_dir(out), std::vector<std::string>{"dac.dat"});
    EXPECT_EQ(read_file(out + "/dac.dat"), (bytes{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(runs, cli_failure,
                         testing::Values(failing_run{"broken_picture", {"--picture", "BROKEN"}},
                                         failing_run{"broken_heightmap", {"--heightmap", "BROKEN"}},
                                         failing_run{"huge_heightmap", {"--heightmap", "HUGE"}},
                                         failing_run{"missing_picture",
                                                     {"--picture", "/nonexistent/p.png"}},
                                         failing_run{"text_for_seed", {"--seed", "many"}},
                                         failing_run{"empty_seed", {"--seed", ""}},
                                         failing_run{"negative_seed", {"--seed", "-1"}},
                                         failing_run{"signed_seed", {"--seed", "+5"}},
                                         failing_run{"spaced_seed", {"--seed", " 5"}},
                                         failing_run{"hex_seed", {"--seed", "0x10"}},
                                         failing_run{"seed_of_2_to_64",
                                                     {"--seed", "18446744073709551616"}},
                                         failing_run{"seed_of_10_to_30",
                                                     {"--seed", "1000000000000000000000000000000"}},
                                         failing_run{"unknown_option", {"--colours", "8"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(cli, without_an_output_directory_is_a_usage_error) {
    const run_result run = run_vuelo_data({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

} // namespace
