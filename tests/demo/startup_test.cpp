// The start-up loader and its failure paths, run as the real program on fixture directories.
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The first two containers describe the data directory the program is started on: files given
// other bytes and files left out. The remaining fields are what the run must then show, and the
// label also becomes the test's name.
struct startup_case {
    const char *what;
    std::map<std::string, bytes> changes;
    std::vector<std::string> missing;
    std::string console;
    int status;
    bool first_frame; // whether the program went on to the video mode and the flight
};

class startup : public testing::TestWithParam<startup_case> {};

TEST_P(startup, prints_exactly_and_ends_as_expected) {
    const auto &c = GetParam();
    // One frame is both the length of the run and the dump asked for, so a start that succeeds
    // ends by itself and leaves frame 1 behind.
    const auto run = run_vuelo(make_data_dir(c.changes, c.missing),
                               {"--frames", "1", "--dump-frames", "1", "--dump-raw"});
    EXPECT_EQ(run.out, c.console) << c.what;
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    // Compared both ways: a start that fails must leave no frame, just as one that succeeds must
    // leave one.
    EXPECT_EQ(frame_dumped(run, 1), c.first_frame) << c.what;
}

// Neither message has a line end. The console is compared whole, so when both maps are short the
// expected text is the two run together, height first.
const std::string height_message = "no se pudo leer el archivo de alturas";
const std::string colour_message = "no se pudo leer el archivo de colores";

// The cases pin down both the length limit and what a failure costs. A height map of 65,535 bytes
// passes in silence and one of 65,534 gives the message, yet the program still reaches its first
// frame and ends with 0. A colour map that is short or missing ends it with 1 before any frame.
// For the palettes only absence is an error: empty files start normally.
INSTANTIATE_TEST_SUITE_P(
    load_resources, startup,
    testing::Values(
        startup_case{"complete data set", {}, {}, "", 0, true},
        startup_case{"65,535-byte maps",
                     {{"alturas.dat", bytes(65535)}, {"colores.dat", bytes(65535, 1)}},
                     {},
                     "",
                     0,
                     true},
        startup_case{"maps far too long",
                     {{"alturas.dat", bytes(300000)}, {"colores.dat", bytes(300000, 1)}},
                     {},
                     "",
                     0,
                     true},
        startup_case{
            "1,000-byte height map", {{"alturas.dat", bytes(1000)}}, {}, height_message, 0, true},
        startup_case{"height map one byte short",
                     {{"alturas.dat", bytes(65534)}},
                     {},
                     height_message,
                     0,
                     true},
        startup_case{"missing height map", {}, {"alturas.dat"}, height_message, 0, true},
        startup_case{
            "1,000-byte colour map", {{"colores.dat", bytes(1000)}}, {}, colour_message, 1, false},
        startup_case{"missing colour map", {}, {"colores.dat"}, colour_message, 1, false},
        startup_case{"both maps short",
                     {{"alturas.dat", bytes(10)}, {"colores.dat", bytes(10)}},
                     {},
                     height_message + colour_message,
                     1,
                     false},
        startup_case{
            "missing dac.dat", {}, {"dac.dat"}, "no se pudo abrir el archivo dac.dat", 1, false},
        startup_case{
            "missing p2.act", {}, {"p2.act"}, "no se pudo abrir el archivo p2.act", 1, false},
        startup_case{"empty palettes", {{"dac.dat", {}}, {"p2.act", {}}}, {}, "", 0, true}),
    [](const auto &info) { return test_name(info.param.what); });

TEST(startup, dumped_png_is_a_320_by_200_indexed_image_of_the_dac) {
    const auto run = run_vuelo(make_data_dir(), {"--frames", "1", "--dump-frames", "1"});
    const auto png = read_file(run.dump + "/frame-000001.png");
    // The sum is the 8-byte signature with the 25-byte IHDR chunk, 33 in all, then the 12 bytes
    // that frame a chunk and 768 of palette. The check is fatal because the fixed offsets below
    // would otherwise read past the end of a short or missing file.
    ASSERT_GT(png.size(), 33u + 12 + 768);
    const bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    // PNG stores its numbers with the high byte first: a width of 320 is the bytes 0, 0, 1, 64.
    const auto be32 = [&](std::size_t at) {
        return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(be32(16), 320);
    EXPECT_EQ(be32(20), 200);
    EXPECT_EQ(png[24], 8); // bit depth
    EXPECT_EQ(png[25], 3); // palette colour type
    // PLTE follows IHDR: each 6-bit component v widened as (v << 2) | (v >> 4).
    EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "PLTE");
    // The chunk's length is at 33, its name at 37 and its data from 41.
    EXPECT_EQ(be32(33), 768);
    const auto dac = dac_of(fixture_files()["p2.act"], 4);
    // For example, 63 widens to 252 | 3 = 255 and 32 to 128 | 2 = 130, so the full 6-bit range
    // spans the full 8-bit one.
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(png[41 + i], (dac[i] << 2) | (dac[i] >> 4)) << i;
}

TEST(startup, palettes_longer_than_768_bytes_read_only_their_first_768) {
    auto p2 = fixture_files()["p2.act"];
    auto long_p2 = p2;
    long_p2.push_back(0xFF);
    const auto run = run_vuelo(make_data_dir({{"p2.act", long_p2}}),
                               {"--frames", "1", "--dump-frames", "1", "--dump-raw"});
    // The expected DAC comes from the palette without the added byte, which must therefore change
    // nothing.
    EXPECT_EQ(read_dump(run, 1).dac, dac_of(p2, 4));
}

TEST(startup, dac_dat_is_uploaded_before_p2_act_into_the_same_table) {
    // A 3-byte p2.act replaces only entry 0 of the table that still holds dac.dat, so the DAC
    // shows dac.dat divided by 4 from entry 1 on: it was read first, p2.act uploaded last.
    const bytes short_p2{200, 100, 40};
    const auto run = run_vuelo(make_data_dir({{"p2.act", short_p2}}),
                               {"--frames", "1", "--dump-frames", "1", "--dump-raw"});
    auto table = fixture_files()["dac.dat"];
    // The same overlay done by hand: after the division by 4, entry 0 is (50, 25, 10) and the
    // others are still those of dac.dat.
    std::copy(short_p2.begin(), short_p2.end(), table.begin());
    EXPECT_EQ(read_dump(run, 1).dac, dac_of(table, 4));
}

TEST(startup, an_extended_key_acknowledging_a_message_leaves_its_scan_code_for_the_flight) {
    // 0 acknowledges the height message; 0x26 stays queued and the flight reads it as the
    // mode-2 key, uploading p4.act before frame 1 is shown.
    const auto run =
        run_vuelo(make_data_dir({{"alturas.dat", bytes(5)}}),
                  {"--keys", "0x00@0,0x26@0", "--frames", "1", "--dump-frames", "1", "--dump-raw"});
    EXPECT_EQ(run.out, height_message);
    // Had the message taken both codes, no mode key would be left and the DAC would not be that of
    // p4.act.
    EXPECT_EQ(read_dump(run, 1).dac, dac_of(fixture_files()["p4.act"], 4));
}

} // namespace
