// The vuelo-data program as a user runs it: the files it writes, and what a failure leaves.
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

const std::vector<std::string> data_files = {"alturas.dat", "colores.dat", "colores.raw",
                                             "dac.dat",     "p2.act",      "p4.act",
                                             "p5.act",      "sin.raw"};

TEST(cli, writes_the_eight_files_alike_on_every_run) {
    const std::string a = make_temp_dir() + "/new/dir", b = make_temp_dir();
    ASSERT_EQ(run_vuelo_data({a, "--seed", "99"}).status, 0);
    ASSERT_EQ(run_vuelo_data({b, "--seed", "99"}).status, 0);
    // Again over the set, beside a file of the user's, which stays.
    write_file(b + "/notes.txt", {'x'});
    ASSERT_EQ(run_vuelo_data({b, "--seed", "99"}).status, 0);
    EXPECT_EQ(read_file(b + "/notes.txt"), bytes{'x'});
    EXPECT_EQ(list_dir(a), data_files) << "no temporary files left behind";
    for (const std::string &name : data_files)
        EXPECT_EQ(read_file(a + "/" + name), read_file(b + "/" + name)) << name;
}

struct failing_run {
    const char *name;
    std::vector<std::string> args; // after OUTDIR; capitals stand for the files made below
    const char *says = nullptr;    // the line, where the case is about its words (IMAGE for
                                   // the image given)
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

    // A JPEG's start of image and the start of its first segment, and no more.
    const std::string cut_jpeg = scratch + "/cut.jpg";
    write_file(cut_jpeg, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'});
    const std::string text = scratch + "/notes.png";
    write_file(text, {'n', 'o', 't', 'e', 's'});
    const std::string cmyk = scratch + "/cmyk.jpg", ycck = scratch + "/ycck.jpg";
    write_cmyk_jpeg(cmyk, 16, 16, false);
    write_cmyk_jpeg(ycck, 16, 16, true);

    std::vector<std::string> args{out};
    for (const std::string &a : GetParam().args)
        args.push_back(a == "BROKEN"     ? broken
                       : a == "HUGE"     ? huge
                       : a == "CUT_JPEG" ? cut_jpeg
                       : a == "TEXT"     ? text
                       : a == "CMYK"     ? cmyk
                       : a == "YCCK"     ? ycck
                                         : a);
    const run_result run = run_vuelo_data(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    if (GetParam().says) {
        std::string said = GetParam().says;
        if (const auto image = said.find("IMAGE"); image != std::string::npos)
            said.replace(image, 5, args.at(2));
        EXPECT_EQ(run.err, "vuelo-data: " + said + "\n");
    }
    EXPECT_EQ(list_dir(out), std::vector<std::string>{"dac.dat"});
    EXPECT_EQ(read_file(out + "/dac.dat"), (bytes{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    runs, cli_failure,
    testing::Values(
        failing_run{"broken_picture", {"--picture", "BROKEN"}},
        failing_run{"broken_heightmap", {"--heightmap", "BROKEN"}},
        failing_run{"huge_heightmap", {"--heightmap", "HUGE"}},
        failing_run{"missing_picture", {"--picture", "/nonexistent/p.png"}},
        failing_run{"text_for_seed", {"--seed", "many"}},
        failing_run{"negative_seed", {"--seed", "-1"}},
        failing_run{"seed_of_2_to_the_64", {"--seed", "18446744073709551616"}},
        failing_run{"seed_of_10_to_the_30", {"--seed", "1000000000000000000000000000000"}},
        failing_run{"seed_with_a_plus", {"--seed", "+5"}},
        failing_run{"seed_after_a_space", {"--seed", " 5"}},
        failing_run{"hexadecimal_seed", {"--seed", "0x10"}},
        failing_run{"empty_seed", {"--seed", ""}},
        failing_run{"unknown_option", {"--colours", "8"}},
        // Names are printed with their control bytes escaped, so a terminal shows them as typed.
        failing_run{"unknown_option_of_control_bytes",
                    {"--x\x1b[2J"},
                    "unknown option or argument '--x\\x1B[2J'; try 'vuelo-data --help'"},
        failing_run{
            "missing_picture_of_control_bytes",
            {"--picture", "/nonexistent/\x1b[2J.png"},
            "--picture: cannot read '/nonexistent/\\x1B[2J.png': No such file or directory"},
        failing_run{"cmyk_jpeg",
                    {"--picture", "CMYK"},
                    "--picture: cannot read 'IMAGE': CMYK JPEG images are not "
                    "supported; save it as RGB or greyscale"},
        failing_run{"ycck_jpeg",
                    {"--heightmap", "YCCK"},
                    "--heightmap: cannot read 'IMAGE': CMYK JPEG images are not "
                    "supported; save it as RGB or greyscale"},
        failing_run{"tile_of_another_kind", {"--heightmap", "TEXT", "--tile", "spiral"}},
        failing_run{"tile_without_a_heightmap", {"--tile", "mirror"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(cli, a_seed_is_decimal_from_0_to_2_to_the_64_less_1) {
    const std::string out = make_temp_dir();
    EXPECT_EQ(run_vuelo_data({out, "--seed", "0"}).status, 0);
    EXPECT_EQ(run_vuelo_data({out, "--seed", "18446744073709551615"}).status, 0);
    const run_result run = run_vuelo_data({out, "--seed", "-1"});
    EXPECT_EQ(run.err, "vuelo-data: --seed: '-1' is not a whole decimal number from 0 to "
                       "18446744073709551615\n");
}

TEST(cli, an_unknown_option_points_to_help) {
    const run_result run = run_vuelo_data({make_temp_dir(), "--colours", "8"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "vuelo-data: unknown option or argument '--colours', '8'; try 'vuelo-data --help'\n");
}

TEST(cli, without_an_output_directory_is_a_usage_error) {
    const run_result run = run_vuelo_data({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// One name taken by a directory, first, in the middle or last: either all eight files are the
// new set or all are as before, and the message names the file.
TEST(cli, a_set_that_cannot_all_be_named_changes_nothing) {
    for (const bool old_set : {false, true}) {
        for (const char *blocked : {"alturas.dat", "p2.act", "sin.raw"}) {
            const std::string out = make_temp_dir();
            if (old_set) {
                ASSERT_EQ(run_vuelo_data({out, "--seed", "1"}).status, 0);
            }
            std::filesystem::remove(out + "/" + blocked);
            std::filesystem::create_directory(out + "/" + blocked);
            std::map<std::string, bytes> before;
            for (const std::string &name : list_dir(out))
                if (name != blocked)
                    before[name] = read_file(out + "/" + name);

            const run_result run = run_vuelo_data({out, "--seed", "2"});
            const std::string why = std::string(blocked) + (old_set ? " over a set" : "");
            EXPECT_EQ(run.status, 2) << why;
            EXPECT_EQ(run.err, "vuelo-data: cannot write '" + out + "/" + blocked +
                                   "': Is a directory (the files there are as they were)\n")
                << why;
            std::vector<std::string> names;
            for (const auto &[name, content] : before) {
                names.push_back(name);
                EXPECT_EQ(read_file(out + "/" + name), content) << why << ": " << name;
            }
            names.push_back(blocked);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(list_dir(out), names) << why;
        }
    }
}

// The disk refusing a file: the message names that file, not a temporary one.
TEST(cli, a_refused_write_names_the_file_and_leaves_nothing) {
    const std::string out = make_temp_dir();
    run_result run;
    {
        const file_size_limit limit(40000);
        run = run_vuelo_data({out});
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vuelo-data: cannot write '" + out + "/alturas.dat': File too large\n");
    EXPECT_EQ(list_dir(out), std::vector<std::string>{});
}

// An image read from a pipe is read once, so it gives the set the same file gives.
TEST(cli, a_heightmap_from_a_pipe_is_the_same_as_from_a_file) {
    const std::string scratch = make_temp_dir();
    write_png(scratch + "/hills.png", 64, 64, [](int x, int y) {
        const auto v = static_cast<std::uint8_t>((x * 4) ^ (y * 3));
        return rgb8{v, v, v};
    });
    ASSERT_EQ(run_vuelo_data({scratch + "/file", "--heightmap", scratch + "/hills.png"}).status, 0);
    const run_result piped =
        run_command("/bin/sh", {"-c", "cat \"$0\" | \"$1\" \"$2\" --heightmap /dev/stdin",
                                scratch + "/hills.png", VUELO_DATA_PROGRAM, scratch + "/pipe"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    for (const std::string &name : data_files)
        EXPECT_EQ(read_file(scratch + "/pipe/" + name), read_file(scratch + "/file/" + name))
            << name;
}

// A run that succeeds ends with one line of what it wrote, and where.
TEST(cli, says_what_it_wrote_where) {
    const std::string scratch = make_temp_dir(), out = scratch + "/set";
    write_png(scratch + "/hills.png", 8, 8, [](int x, int) {
        const auto v = static_cast<std::uint8_t>(x * 30);
        return rgb8{v, v, v};
    });
    const std::string hills = scratch + "/hills.png", odd = scratch + "/odd\x1b[2J";
    write_file(odd + ".png", read_file(hills));
    const struct {
        std::vector<std::string> args;
        std::string line;
        std::string dir = "";
    } runs[] = {
        {{}, "the data set of seed 1 to '" + out + "'"},
        {{"--seed", "7", "--heightmap", hills},
         "the data set of seed 7, with the heights of '" + hills + "', to '" + out + "'"},
        {{"--picture", hills},
         "the data set of seed 1, with the picture '" + hills + "', to '" + out + "'"},
        {{"--heightmap", hills, "--picture", hills},
         "the data set of seed 1, with the heights of '" + hills + "' and the picture '" + hills +
             "', to '" + out + "'"},
        {{"--picture", odd + ".png"},
         "the data set of seed 1, with the picture '" + scratch + "/odd\\x1B[2J.png', to '" +
             scratch + "/odd\\x1B[2J'",
         odd},
    };
    for (const auto &r : runs) {
        std::vector<std::string> args{r.dir.empty() ? out : r.dir};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const run_result run = run_vuelo_data(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "vuelo-data: wrote " + r.line + "\n");
        EXPECT_EQ(run.err, "");
    }
}

// A colour height map is read by its luminance, and the run says so; a grey one, even stored as
// RGB, is taken without a word. A JPEG's grey is stored as colour, with its chroma neutral.
TEST(cli, says_that_a_colour_heightmap_is_read_as_grey) {
    for (const std::string format : {".png", ".jpg"}) {
        const std::string scratch = make_temp_dir();
        const std::string grey = scratch + "/grey" + format, colour = scratch + "/colour" + format;
        write_png(grey, 8, 8, [](int x, int) {
            const auto v = static_cast<std::uint8_t>(x * 30);
            return rgb8{v, v, v};
        });
        write_png(colour, 8, 8, [](int x, int) {
            return rgb8{200, static_cast<std::uint8_t>(x), 0};
        });
        const run_result quiet = run_vuelo_data({scratch + "/a", "--heightmap", grey});
        EXPECT_EQ(quiet.status, 0) << format;
        EXPECT_EQ(quiet.err, "") << format;
        const run_result noted = run_vuelo_data({scratch + "/b", "--heightmap", colour});
        EXPECT_EQ(noted.status, 0) << format;
        EXPECT_EQ(noted.err, "vuelo-data: --heightmap: '" + colour +
                                 "' is in colour; its heights are its luminance, 0.299 red + "
                                 "0.587 green + 0.114 blue\n");
    }
}

// An output directory that cannot be made or entered, for a reason the filesystem gives: one
// line and status 2 (the filesystem's error once escaped the program and aborted it).
TEST(cli, an_output_directory_that_cannot_be_made_is_one_line) {
    const std::string scratch = make_temp_dir();
    std::filesystem::permissions(scratch, std::filesystem::perms(0755));
    const std::string locked = scratch + "/locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms(geteuid() == 0 ? 0700 : 0500));
    write_file(scratch + "/file", {1});
    // Root may enter any directory: the run is made as nobody, which may not, with a copy of
    // the program where nobody may run it.
    const std::string program = scratch + "/vuelo-data";
    std::filesystem::copy_file(VUELO_DATA_PROGRAM, program);
    const std::vector<std::string> as_nobody =
        geteuid() == 0 ? std::vector<std::string>{"--reuid=nobody", "--regid=nogroup",
                                                  "--clear-groups", program}
                       : std::vector<std::string>{};
    const struct {
        const char *name;
        std::string dir;
        bool unprivileged;
        const char *reason;
    } cases[] = {
        {"a name of 300 bytes", scratch + "/" + std::string(300, 'a') + "/set", false,
         "File name too long"},
        {"inside a directory the user may not enter", locked + "/set", true, "Permission denied"},
        {"a file in the way", scratch + "/file/set", false, "Not a directory"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = as_nobody;
        args.push_back(c.dir);
        const run_result run = c.unprivileged && !as_nobody.empty() ? run_command(SETPRIV, args)
                                                                    : run_vuelo_data({c.dir});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err,
                  "vuelo-data: cannot create directory '" + c.dir + "': " + c.reason + "\n")
            << c.name;
    }
    EXPECT_EQ(list_dir(locked), std::vector<std::string>{});
}

// Under a file-size limit set by the shell, as on a full disk: the signal it raises by default
// no longer ends the run without a word.
TEST(cli, a_file_size_limit_is_a_refused_write_that_changes_nothing) {
    for (const bool over_a_set : {false, true}) {
        const std::string out = make_temp_dir();
        if (over_a_set) {
            ASSERT_EQ(run_vuelo_data({out, "--seed", "5"}).status, 0);
        }
        std::map<std::string, bytes> before;
        for (const std::string &name : list_dir(out))
            before[name] = read_file(out + "/" + name);
        const run_result run =
            run_command(PRLIMIT, {"--fsize=40000", VUELO_DATA_PROGRAM, out, "--seed", "6"});
        EXPECT_EQ(run.status, 2) << over_a_set;
        EXPECT_EQ(run.err, "vuelo-data: cannot write '" + out + "/alturas.dat': File too large\n");
        std::map<std::string, bytes> after;
        for (const std::string &name : list_dir(out))
            after[name] = read_file(out + "/" + name);
        EXPECT_TRUE(after == before) << over_a_set;
    }
}

} // namespace
