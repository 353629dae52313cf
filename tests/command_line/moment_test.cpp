// One moment on both sides: --seed flies the set vuelo-data makes for that seed, made once into
// the user's cache and reused, and --moment opens a Share link of the page as the options it
// stands for. Links and seeds the program cannot take end it at once, writing nothing.
#include "command_line/moment_link.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using fields = std::map<std::string, std::string>;

// On success parse_moment_link returns an empty string and fills the map with the decoded values.
// The whole map is compared, so a field the link never gave fails a case just as a missing one
// does.
TEST(moment_link, reads_the_pages_links_and_bare_queries) {
    // The cases fix the decoding rules: %40 becomes '@' and %2C becomes ',', a '+' becomes a
    // space, and the empty pieces around '&&' or after a last '&' are skipped. A query and a
    // fragment in one link are read into the same map, so '?seed=2#pause-at=5' gives two fields,
    // and an empty link is accepted with none.
    const struct {
        const char *link;
        fields read;
    } cases[] = {
        {"https://example.org/vuelo/?seed=7&keys=amp@0,esc@30&pause-at=40",
         {{"seed", "7"}, {"keys", "amp@0,esc@30"}, {"pause-at", "40"}}},
        {"HTTP://127.0.0.1:8070/?seed=1&pause-at=2&look=crt&view=exact",
         {{"seed", "1"}, {"pause-at", "2"}, {"look", "crt"}, {"view", "exact"}}},
        {"?seed=3&keys=esc%4010%2Cq%4020", {{"seed", "3"}, {"keys", "esc@10,q@20"}}},
        {"seed=3&&pause-at=5&", {{"seed", "3"}, {"pause-at", "5"}}},
        {"keys=+@5", {{"keys", " @5"}}},
        // The page's Share link carries its moment in the fragment.
        {"https://example.org/vuelo/#seed=7&keys=esc@30&pause-at=40&view=hd",
         {{"seed", "7"}, {"keys", "esc@30"}, {"pause-at", "40"}, {"view", "hd"}}},
        {"#pause-at=9&look=pixels", {{"pause-at", "9"}, {"look", "pixels"}}},
        {"https://example.org/?seed=2#pause-at=5", {{"seed", "2"}, {"pause-at", "5"}}},
        {"", {}},
    };
    for (const auto &c : cases) {
        // A new map for each case, as fields left from the link before would break the comparison
        // of the whole map.
        fields read;
        EXPECT_EQ(parse_moment_link(c.link, read), "") << c.link;
        EXPECT_EQ(read, c.read) << c.link;
    }
}

// Query and fragment count as one set of names here: '?seed=1#seed=2' is refused as a repeat,
// though each part alone gives seed once.
TEST(moment_link, refuses_what_a_moment_does_not_hold) {
    const struct {
        // A std::string, not a pointer to a literal, because the last link is built at run time:
        // '?' and 70000 letters, which is past the limit of 65536.
        std::string link;
        const char *reason; // a part of the one line
    } cases[] = {
        {"ftp://example.org/?seed=1", "not 'ftp://example.org/?seed=1'"},
        {"javascript:alert(1)", "the page's link (http:// or https://), its fragment or its query"},
        {"https://example.org/vuelo/", "holds no moment"},
        {"?seed=1&frames=9", "holds 'frames', which a moment does not"},
        {"?seed=1&seed=2", "gives seed twice"},
        {"?seed=%zz", "bad escape '%zz'"},
        {"?seed=1%4", "bad escape '%4'"},
        {"?keys=esc@1%", "bad escape '%'"},
        {"?seed=1#top", "holds 'top', which a moment does not"},
        {"?seed=1#seed=2", "gives seed twice"},
        {"?" + std::string(70000, 'a'), "at most 65536"},
    };
    for (const auto &c : cases) {
        fields read;
        const std::string reason = parse_moment_link(c.link, read);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.link << ": " << reason;
        // The reason must hold no line break, since the program prints it within its one line of
        // error output.
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    }
}

// The temporary data sets left in `dir`.
std::size_t temporary_sets(const std::string &dir) {
    std::size_t sets = 0;
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test; its true or false adds 1 or 0 to the count.
    for (const std::string &name : list_dir(dir))
        sets += name.rfind("vuelo-seed-", 0) == 0;
    return sets;
}

// A cache and a temporary directory of the test's own, so no run reaches the user's.
struct scratch {
    // Both directories are made before the constructor's body runs, so their paths are ready for
    // setenv.
    std::string cache = make_temp_dir(), temp = make_temp_dir();
    // Programs started later inherit these variables. No destructor puts the old values back, so
    // they hold past the object's life, and a test must construct its own scratch before its first
    // run. The config home is set too, so that no standing preference of the user's changes a
    // result.
    scratch() {
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        setenv("TMPDIR", temp.c_str(), 1);
        setenv("XDG_CONFIG_HOME", make_temp_dir().c_str(), 1);
    }
};

// Runs the program without a window, with raw dumps going to `dump`. The path is also stored in
// the result, so a test can pass the result to read_dump or list its directory without keeping the
// path itself.
run_result headless(const std::vector<std::string> &args, const std::string &dump) {
    std::vector<std::string> all{"--headless", "--dump-dir", dump, "--dump-raw"};
    all.insert(all.end(), args.begin(), args.end());
    auto run = run_program(all);
    run.dump = dump;
    return run;
}

// Three things are compared for seed 7: the cached files with those vuelo-data writes, the frame
// flown from the seed with the one flown from the named directory, and the cache before and after
// a second run.
TEST(seed, flies_the_set_vuelo_data_makes_made_once_into_the_cache) {
    const scratch where;
    // The set goes in a subdirectory that does not exist yet, so vuelo-data has to create it.
    const std::string made = make_temp_dir() + "/set";
    ASSERT_EQ(run_vuelo_data({made, "--seed", "7"}).status, 0);
    const std::vector<std::string> frame_5 = {"--frames", "5", "--dump-frames", "5"};
    std::vector<std::string> seeded{"--seed", "7"}, named{"--data", made};
    seeded.insert(seeded.end(), frame_5.begin(), frame_5.end());
    named.insert(named.end(), frame_5.begin(), frame_5.end());

    const auto first = headless(seeded, make_temp_dir());
    ASSERT_EQ(first.status, 0) << first.err;
    // Making the set must be silent: a successful first run prints nothing on the error stream.
    EXPECT_EQ(first.err, "");
    const std::string cached = where.cache + "/vuelo/seed-7";
    // The listings have to agree before the loop reads any file, as it takes its names from one
    // directory and opens them in both.
    ASSERT_EQ(list_dir(cached), list_dir(made));
    for (const std::string &name : list_dir(made))
        EXPECT_EQ(read_file(cached + "/" + name), read_file(made + "/" + name)) << name;
    const auto direct = headless(named, make_temp_dir());
    // Both the pixels and the palette are compared, since equal pixel bytes under another palette
    // would be a different picture.
    EXPECT_EQ(read_dump(first, 5).pixels, read_dump(direct, 5).pixels);
    EXPECT_EQ(read_dump(first, 5).dac, read_dump(direct, 5).dac);

    // Reused: a file of the set, changed by hand, is read as it is, not made again.
    auto palette = read_file(cached + "/dac.dat");
    // Flips the lowest bit of byte 765, which changes the contents and leaves the file's length
    // alone. If the next run made the set again, this byte would go back and the comparison below
    // would fail.
    palette[3 * 255] ^= 1;
    write_file(cached + "/dac.dat", palette);
    const auto again = headless(seeded, make_temp_dir());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_file(cached + "/dac.dat"), palette);
    EXPECT_EQ(temporary_sets(where.temp), 0u);
}

// The run must succeed with the same frame as a set made by vuelo-data, and leave nothing behind
// in TMPDIR.
TEST(seed, a_cache_that_cannot_be_written_makes_the_set_in_a_temporary_directory_removed_after) {
    const scratch where;
    // A regular file stands where the cache directory should be. No directory can be created
    // beneath a file, whoever runs the test, whereas permission bits would not stop root.
    const std::string blocked = make_temp_dir() + "/a-file";
    write_file(blocked, {1});
    // This has to come after `where` is constructed, because its constructor points XDG_CACHE_HOME
    // at a usable directory.
    setenv("XDG_CACHE_HOME", blocked.c_str(), 1);
    const std::string made = make_temp_dir() + "/set";
    ASSERT_EQ(run_vuelo_data({made, "--seed", "12"}).status, 0);
    const auto seeded =
        headless({"--seed", "12", "--frames", "3", "--dump-frames", "3"}, make_temp_dir());
    ASSERT_EQ(seeded.status, 0) << seeded.err;
    const auto direct =
        headless({"--data", made, "--frames", "3", "--dump-frames", "3"}, make_temp_dir());
    EXPECT_EQ(read_dump(seeded, 3).pixels, read_dump(direct, 3).pixels);
    EXPECT_EQ(temporary_sets(where.temp), 0u) << "the temporary set is removed at the end";
    // The file in the cache's place must keep its one byte, so it was neither replaced nor written
    // to.
    EXPECT_EQ(read_file(blocked), bytes{1});
}

TEST(seed, takes_decimal_seeds_as_vuelo_data_does_and_refuses_others_in_one_line) {
    const scratch where;
    // The two ends of an unsigned 64-bit number. Each accepted seed names its cache directory in
    // the same digits it was given in.
    for (const char *good : {"0", "18446744073709551615"}) {
        const auto run = headless({"--seed", good, "--frames", "1"}, make_temp_dir());
        EXPECT_EQ(run.status, 0) << good << ": " << run.err;
        EXPECT_TRUE(file_exists(where.cache + "/vuelo/seed-" + good + "/dac.dat")) << good;
    }
    // 18446744073709551616 is one more than the largest seed and must be refused, not wrapped to
    // 0. A sign, a leading space, a hexadecimal prefix and a fraction are refused as well, though
    // common number parsers take some of them.
    for (const char *bad : {"-1", "+5", " 5", "0x10", "1.0", "", "abc", "18446744073709551616",
                            "1000000000000000000000000000000"}) {
        const auto run = headless({"--seed", bad, "--frames", "1"}, make_temp_dir());
        EXPECT_EQ(run.status, 2) << "'" << bad << "'";
        EXPECT_EQ(run.err, std::string("vuelo: --seed takes a whole decimal number from 0 to "
                                       "18446744073709551615, not '") +
                               bad + "'; try 'vuelo --help'\n");
        // vuelo-data is held to the same rule, so a seed refused by one program is not accepted by
        // the other.
        EXPECT_EQ(run_vuelo_data({make_temp_dir(), "--seed", bad}).status, 2) << "'" << bad << "'";
    }
    // The two accepted seeds above left one directory each; a third entry would mean that a
    // refused seed got as far as making its set.
    EXPECT_EQ(list_dir(where.cache + "/vuelo").size(), 2u) << "no set made for a refused seed";
}

// A run from spelled-out options serves as the reference, and each form of the link must reproduce
// its frame 40, pixels and palette alike.
TEST(moment, a_link_gives_the_frame_its_options_give) {
    const scratch where;
    const auto explicit_run = headless(
        {"--seed", "9", "--keys", "amp@0,esc@30", "--pause-at", "40", "--dump-frames", "40"},
        make_temp_dir());
    ASSERT_EQ(explicit_run.status, 0) << explicit_run.err;
    // The forms differ in ways that must not matter: a full address, a bare query with '@' and ','
    // escaped, and a query with neither '?' nor the same order. The second also names a look and a
    // view, which must leave the raw dump unchanged.
    for (const char *link : {"https://example.org/vuelo/?seed=9&keys=amp@0,esc@30&pause-at=40",
                             "?seed=9&keys=amp%400%2Cesc%4030&pause-at=40&look=crt&view=exact",
                             "seed=9&pause-at=40&keys=amp@0,esc@30"}) {
        const auto run = headless({"--moment", link, "--dump-frames", "40"}, make_temp_dir());
        ASSERT_EQ(run.status, 0) << link << ": " << run.err;
        EXPECT_FALSE(frame_dumped(run, 41));
        EXPECT_EQ(read_dump(run, 40).pixels, read_dump(explicit_run, 40).pixels) << link;
        EXPECT_EQ(read_dump(run, 40).dac, read_dump(explicit_run, 40).dac) << link;
    }
}

TEST(moment, a_hostile_or_foreign_link_ends_the_run_at_once_in_one_line_writing_nothing) {
    const scratch where;
    // Twenty nines are more than both the largest seed and the largest frame number, so one string
    // tests overflow in either field.
    const std::string huge = std::string(20, '9');
    const struct {
        std::string link;
        // The text begins directly after '--moment' with no space added, so a case about one field
        // starts with "'s" and a case about the link as a whole starts with ':'. Values are quoted
        // after decoding: %3Cb%3E shows as '<b>', while a decoded line break shows as \x0A, which
        // keeps the message on one line.
        std::string line; // the whole line after "vuelo: --moment"
    } cases[] = {
        {"?seed=1;touch${IFS}/tmp/x&pause-at=5",
         "'s seed takes a whole decimal number from 0 to 18446744073709551615, not "
         "'1;touch${IFS}/tmp/x'"},
        {"?seed=1&pause-at=5|sh", "'s pause-at takes a frame number from 1 to 2147483647, not "
                                  "'5|sh'"},
        {"?seed=1&keys=$(reboot)@5", "'s keys: bad key '$(reboot)' in '$(reboot)@5'"},
        {"?seed=1&keys=esc@1%0Aq@2", "'s keys: bad key 'esc@1\\x0Aq' in 'esc@1\\x0Aq@2'"},
        {"?seed=" + huge, "'s seed takes a whole decimal number from 0 to 18446744073709551615, "
                          "not '" +
                              huge + "'"},
        {"?pause-at=" + huge,
         "'s pause-at takes a frame number from 1 to 2147483647, not '" + huge + "'"},
        {"?seed=1&seed=1", ": the link gives seed twice; a moment gives it once"},
        {"?seed=%G1", ": the link has a bad escape '%G1' (a % takes two hex digits)"},
        {"?seed=1&data=/etc", ": the link holds 'data', which a moment does not (seed, keys, "
                              "pause-at, look, view)"},
        {"?seed=1&view=side", "'s view takes exact or hd, not 'side'"},
        {"?look=%3Cb%3E", "'s look takes sharp, pixels or crt, not '<b>'"},
        {"?" + std::string(70000, 'k'),
         ": the link is 70001 characters long; a moment's is at most 65536"},
    };
    for (const auto &c : cases) {
        // Frames 1 to 5 are asked for so that a run which started in spite of the bad link would
        // leave files in the dump directory.
        const auto run = headless({"--moment", c.link, "--dump-frames", "1-5"}, make_temp_dir());
        EXPECT_EQ(run.status, 2) << c.link;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vuelo: --moment" + c.line + "; try 'vuelo --help'\n");
        EXPECT_TRUE(list_dir(run.dump).empty()) << c.link;
    }
    // Several links above hold a good seed and a fault in a later field. The cache must still be
    // untouched, so the whole link is checked before any set is made.
    EXPECT_FALSE(file_exists(where.cache + "/vuelo")) << "no set made";
}

// An option that repeats or contradicts the link is an error, not an override, unlike the config
// file's settings. The message names the option to leave out, and the data directory conflicts
// with a seed whether that comes from --seed or from the link.
TEST(moment, says_which_options_it_stands_for_when_they_are_given_too) {
    const scratch where;
    const struct {
        std::vector<std::string> args;
        const char *line;
    } cases[] = {
        {{"--moment", "?seed=1&pause-at=4", "--pause-at", "5"},
         "--moment gives the pause-at already; leave out --pause-at"},
        {{"--moment", "?seed=1&keys=esc@1", "--keys", "esc@2"},
         "--moment gives the keys already; leave out --keys"},
        {{"--moment", "?seed=1", "--data", make_data_dir()},
         "--moment's seed picks the data set, so the run takes no --data"},
        {{"--seed", "1", "--data", make_data_dir()},
         "--seed picks the data set, so the run takes no --data"},
    };
    for (const auto &c : cases) {
        const auto run = headless(c.args, make_temp_dir());
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err, std::string("vuelo: ") + c.line + "; try 'vuelo --help'\n");
    }
}

} // namespace
