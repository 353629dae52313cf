// --keys @FILE: a saved key file of any length replays as the same script given inline would,
// and whatever else stands at the name is refused in one line before anything runs.
#include "support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

bytes text_bytes(const std::string &text) {
    return bytes(text.begin(), text.end());
}

// Keys typed each frame from 1 to `last`, 'a' after 'a', then Esc, as --save-keys writes them.
std::string script_to(int last) {
    std::string script;
    for (int frame = 1; frame <= last; ++frame)
        script += "0x61@" + std::to_string(frame) + ",";
    return script + "0x1B@" + std::to_string(last);
}

TEST(key_file, a_saved_file_replays_as_its_script_given_inline) {
    const std::string data = make_data_dir();
    const std::string dir = make_temp_dir();
    const std::string script = script_to(300);
    write_file(dir + "/keys", text_bytes(script + "\n"));
    const auto inline_run = run_vuelo(
        data, {"--keys", script, "--frames", "320", "--dump-frames", "299,310", "--dump-raw"});
    const auto file_run = run_vuelo(data, {"--keys", "@" + dir + "/keys", "--frames", "320",
                                           "--dump-frames", "299,310", "--dump-raw"});
    ASSERT_EQ(inline_run.status, 0) << inline_run.err;
    ASSERT_EQ(file_run.status, 0) << file_run.err;
    for (const long frame : {299, 310})
        EXPECT_TRUE(read_dump(inline_run, frame).pixels == read_dump(file_run, frame).pixels)
            << frame;
}

// More keys than one argument can hold (128 KiB) come through whole: the run's own key log is
// the file's script.
TEST(key_file, a_file_longer_than_an_argument_can_be_is_typed_whole) {
    const std::string data = make_data_dir();
    const std::string dir = make_temp_dir();
    const std::string script = script_to(14000);
    ASSERT_GT(script.size(), 128u * 1024);
    write_file(dir + "/long.keys", text_bytes(script + "\n"));
    const auto run = run_vuelo(data, {"--keys", "@" + dir + "/long.keys", "--frames", "14010",
                                      "--save-keys", dir + "/saved.keys"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(read_file(dir + "/saved.keys") == text_bytes(script + "\n"));
}

TEST(key_file, what_is_no_key_file_is_refused_in_one_line) {
    const std::string data = make_data_dir();
    const std::string dir = make_temp_dir();
    write_file(dir + "/binary", bytes{'a', '@', '1', 0, 0xFF});
    write_file(dir + "/bad", text_bytes("a@x\n"));
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    const struct {
        std::string name;
        const char *says;
    } cases[] = {
        {dir + "/missing", "cannot be opened: No such file or directory"},
        {dir, "is a directory"},
        {dir + "/fifo", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir + "/binary", "holds bytes that are not a key script"},
        {dir + "/bad", "bad frame number 'x'"},
    };
    for (const auto &c : cases) {
        const auto run = run_vuelo(data, {"--keys", "@" + c.name, "--frames", "1"});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

} // namespace
