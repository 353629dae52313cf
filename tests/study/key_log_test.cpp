// The key log: a run's keys saved with --save-keys, however the run ends, give the very same
// frames, output and status when typed again as a --keys script, and the replay saves the same log.
#include "support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list is taken by value, so the caller's own stays as it was and calls can be nested to join
// several.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string> &more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The fixture's palettes with the installed maps, so the landscape's frames differ from each
// other, and `changes` on top.
std::string data_with(std::map<std::string, bytes> changes) {
    // A map already named in the changes is kept, so a case can put in a truncated file without
    // the installed one replacing it.
    for (const char *map : {"alturas.dat", "colores.dat", "colores.raw"})
        if (!changes.count(map))
            changes[map] = read_file(std::string(VUELO_DEFAULT_DATA) + "/" + map);
    return make_data_dir(changes);
}

std::string text_of(const bytes &file) {
    return std::string(file.begin(), file.end());
}

TEST(key_log, replays_to_the_same_frames_however_the_run_ends) {
    // The status is expected of both runs. The two damaged maps end differently: a 100-byte
    // colores.raw, brought into use by amp@12, stops the run with 1, while a 1000-byte alturas.dat
    // only raises a message and the run goes on to end with 0.
    const struct {
        const char *way;
        std::map<std::string, bytes> changes;
        std::vector<std::string> args;
        int status;
    } ways[] = {
        {"the demo's end, after all three modes",
         {},
         {"--keys", "amp@3,middot@9,iquest@9,esc@30,x@60"},
         0},
        {"--frames, keys still due", {}, {"--keys", "amp@20,esc@500", "--frames", "40"}, 0},
        {"Ctrl-C", {}, {"--keys", "middot@2,0x03@25"}, 0},
        {"a fatal failure, its message answered by nobody",
         {{"colores.raw", bytes(100, 1)}},
         {"--keys", "amp@12"},
         1},
        {"a short height map, its message answered by nobody",
         {{"alturas.dat", bytes(1000, 9)}},
         {"--keys", "esc@10,x@20"},
         0},
    };
    for (const auto &w : ways) {
        const auto data = data_with(w.changes);
        const auto dir = make_temp_dir();
        const std::vector<std::string> dumps = {"--dump-frames", "1-80", "--dump-raw"};
        const auto first = run_vuelo(data, with(with(w.args, dumps), {"--save-keys", dir + "/1"}));
        ASSERT_EQ(first.status, w.status) << w.way << first.err;
        const std::string saved = text_of(read_file(dir + "/1"));
        ASSERT_FALSE(saved.empty()) << w.way;
        ASSERT_EQ(saved.back(), '\n') << w.way;

        // The log is one line in the form that --keys takes, so only its closing newline has to
        // go.
        std::vector<std::string> replay_args = {"--keys", saved.substr(0, saved.size() - 1)};
        // The log holds keys, not where the run was stopped, so the case that ended by --frames 40
        // needs that limit again. The loop stops one short of the end so that the value after the
        // option exists.
        for (std::size_t i = 0; i + 1 < w.args.size(); ++i)
            if (w.args[i] == "--frames")
                replay_args = with(replay_args, {"--frames", w.args[i + 1]});
        const auto replay =
            run_vuelo(data, with(with(replay_args, dumps), {"--save-keys", dir + "/2"}));
        EXPECT_EQ(replay.status, w.status) << w.way << replay.err;
        EXPECT_EQ(replay.out, first.out) << w.way;
        EXPECT_EQ(text_of(read_file(dir + "/2")), saved) << w.way;
        ASSERT_EQ(list_dir(replay.dump), list_dir(first.dump)) << w.way;
        // More than 30 files must be there, or two nearly empty dumps would pass as equal.
        EXPECT_GT(list_dir(first.dump).size(), 3u * 10) << w.way;
        for (const auto &name : list_dir(first.dump))
            ASSERT_TRUE(read_file(replay.dump + "/" + name) == read_file(first.dump + "/" + name))
                << w.way << ": " << name;
    }
}

// What nobody typed is logged as the answer it got, so a replay needs nobody either.
TEST(key_log, saves_the_script_and_the_answers_in_the_order_they_were_given) {
    const auto data = data_with({{"alturas.dat", bytes(1000, 9)}});
    const auto dir = make_temp_dir();
    const auto run = run_vuelo(
        data, {"--keys", "esc@7,amp@3,0x00@7,x@7", "--frames", "9", "--save-keys", dir + "/k"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Keys come out by frame, then in script order: amp@3 moves ahead of esc@7, while the three
    // keys of frame 7 keep their places. The leading 0x0D@0 answers the short height map's
    // message.
    EXPECT_EQ(text_of(read_file(dir + "/k")), "0x0D@0,0x26@3,0x1B@7,0x00@7,0x78@7\n");
}

TEST(key_log, that_cannot_be_saved_says_why_and_leaves_nothing) {
    const auto dir = make_temp_dir();
    // The directory between is never made, so the log cannot be created, and the message has to
    // name its path.
    const auto run = run_vuelo(data_with({}), {"--frames", "3", "--save-keys", dir + "/no/k"});
    EXPECT_NE(run.err.find(dir + "/no/k"), std::string::npos) << run.err;
    EXPECT_TRUE(list_dir(dir).empty());
}

} // namespace
