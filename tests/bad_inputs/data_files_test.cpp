// Every data file missing, cut short, exact, too long or a directory, run through the whole
// program: the message it prints, the warning vuelo adds, how it ends, how far it got and what it
// made of the bytes.
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace {

// The run types a key after frames 1-4 (modes 1, 2 and 3, then ESC) and one after the wave's
// first frame, so every data file is read: frame 1 is mode 3, 2 mode 1, 3 mode 2, 4 mode 3 again,
// 5 the ESC frame and 6 the wave.
const std::vector<std::string> every_file_read = {"--keys", "middot@1,amp@2,iquest@3,esc@4,space@6",
                                                  "--dump-frames", "1-7", "--dump-raw"};
constexpr long frames_of_whole_run = 6;

enum class when_short { ignored, reported, fatal };

struct data_file_rule {
    const char *name;
    std::size_t file_size, read_size;
    long frames_before; // frames shown before the program first reads the file
    when_short on_short;
    // Where a palette or the picture shows: the frame, the file the buffer held before (none:
    // a fresh zeroed block) and the divisor of the upload.
    long shown_in;
    const char *held_before;
    int divisor;
};

const data_file_rule rules[] = {
    {"dac.dat", 768, 768, 0, when_short::ignored, 2, "p2.act", 1},
    {"p2.act", 768, 768, 0, when_short::ignored, 1, "dac.dat", 4},
    {"p4.act", 768, 768, 2, when_short::ignored, 3, "dac.dat", 4},
    {"p5.act", 768, 768, 5, when_short::ignored, 6, nullptr, 4},
    {"alturas.dat", 65536, 65535, 0, when_short::reported, 0, nullptr, 0},
    {"colores.dat", 65536, 65535, 0, when_short::fatal, 0, nullptr, 0},
    {"colores.raw", 65536, 65535, 2, when_short::fatal, 0, nullptr, 0},
    {"sin.raw", 30000, 30000, 5, when_short::ignored, 6, nullptr, 0},
};

enum class variant {
    missing,
    empty,
    one_byte,
    one_short,
    exact,
    one_long,
    far_too_long,
    directory
};

const struct {
    variant kind;
    const char *name;
} variants[] = {
    {variant::missing, "missing"},    {variant::empty, "empty"},
    {variant::one_byte, "one_byte"},  {variant::one_short, "one_byte_short"},
    {variant::exact, "exact"},        {variant::one_long, "one_byte_long"},
    {variant::far_too_long, "4_MiB"}, {variant::directory, "directory"},
};

std::size_t length_of(variant kind, std::size_t read_size) {
    switch (kind) {
    case variant::one_byte:
        return 1;
    case variant::one_short:
        return read_size - 1;
    case variant::exact:
        return read_size;
    case variant::one_long:
        return read_size + 1;
    case variant::far_too_long:
        return 4 << 20;
    default:
        return 0;
    }
}

// The fixture's bytes, then bytes it does not have, so a file read past its size would show.
bytes content_of(const std::string &name, std::size_t length) {
    bytes content = fixture_files().at(name);
    content.resize(length, 0x5A);
    return content;
}

struct outcome {
    int status;
    std::string out;
    long frames;
};

// The demo says nothing of most short files; vuelo names each once at the start, whether or not
// the run comes to read it.
std::string expected_warning(const data_file_rule &rule, variant kind) {
    const std::string name = rule.name;
    if (kind == variant::directory)
        return "vuelo: warning: '" + name + "' is a directory; the demo reads nothing\n";
    if (kind == variant::empty || kind == variant::one_byte || kind == variant::one_short)
        return "vuelo: warning: '" + name + "' holds " +
               std::to_string(length_of(kind, rule.read_size)) + " bytes of " +
               std::to_string(rule.file_size) + "; the demo reads only those\n";
    return "";
}

outcome expected_outcome(const data_file_rule &rule, variant kind) {
    const std::string name = rule.name;
    const bool whole =
        kind == variant::exact || kind == variant::one_long || kind == variant::far_too_long;
    if (whole)
        return {0, "", frames_of_whole_run};
    if (rule.on_short == when_short::reported)
        return {0, "no se pudo leer el archivo de alturas", frames_of_whole_run};
    if (kind == variant::missing && name != "colores.dat")
        return {1, "no se pudo abrir el archivo " + name, rule.frames_before};
    if (rule.on_short == when_short::fatal)
        return {1, "no se pudo leer el archivo de colores", rule.frames_before};
    return {0, "", frames_of_whole_run};
}

class bad_data_file : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(bad_data_file, ends_as_the_loader_says_and_uses_only_what_it_read) {
    const auto &rule = rules[std::get<0>(GetParam())];
    const variant kind = variants[std::get<1>(GetParam())].kind;
    const auto dir = make_data_dir({}, {rule.name});
    const auto path = dir + "/" + rule.name;
    if (kind == variant::directory)
        std::filesystem::create_directory(path);
    else if (kind != variant::missing)
        write_file(path, content_of(rule.name, length_of(kind, rule.read_size)));

    const auto run = run_vuelo(dir, every_file_read);
    const auto want = expected_outcome(rule, kind);
    EXPECT_EQ(run.status, want.status) << run.err;
    EXPECT_EQ(run.out, want.out);
    EXPECT_EQ(run.err, expected_warning(rule, kind));
    for (long frame = 1; frame <= frames_of_whole_run + 1; ++frame)
        EXPECT_EQ(frame_dumped(run, frame), frame <= want.frames) << "frame " << frame;
    if (want.status != 0 || rule.shown_in == 0)
        return;

    // The bytes the file delivered, over what the buffer held before.
    const bytes delivered = kind == variant::missing || kind == variant::directory
                                ? bytes{}
                                : content_of(rule.name, length_of(kind, rule.read_size));
    bytes buffer =
        rule.held_before ? fixture_files().at(rule.held_before) : bytes(rule.read_size, 0);
    std::copy_n(delivered.begin(), std::min(delivered.size(), rule.read_size), buffer.begin());
    const auto frame = read_dump(run, rule.shown_in);
    if (rule.divisor != 0) {
        EXPECT_EQ(frame.dac, dac_of(buffer, rule.divisor));
        return;
    }
    // The wave's first frame shows the picture unshifted at (55, 25).
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(frame.at(55 + x, 25 + y), buffer[y * 200 + x]) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(every_file, bad_data_file,
                         testing::Combine(testing::Range(0, int(std::size(rules))),
                                          testing::Range(0, int(std::size(variants)))),
                         [](const testing::TestParamInfo<std::tuple<int, int>> &info) {
                             return test_name(std::string(rules[std::get<0>(info.param)].name) +
                                              "_" + variants[std::get<1>(info.param)].name);
                         });

TEST(bad_data_dir, that_does_not_exist_is_a_bad_option) {
    const auto missing = make_temp_dir() + "/nowhere";
    const auto run = run_vuelo(missing, {"--frames", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vuelo: data directory '" + missing + "' does not exist\n");
}

} // namespace
