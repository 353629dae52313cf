// The outputs of a run checked together before it starts: never the same file twice, never a
// file of the data set in use, never a file replaced without --overwrite; names in messages
// printable; and a run that ends before an inspected frame says so.
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string text_of(const bytes &content) {
    return {content.begin(), content.end()};
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string> &more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// vuelo started in directory `dir` with these arguments, so that it may look its data set up
// there.
run_result run_in(const std::string &dir, const std::vector<std::string> &args) {
    return run_command("/bin/sh",
                       with({"-c", "cd \"$0\" && exec \"$@\"", dir, VUELO_PROGRAM}, args));
}

// Each case names PATH twice, or a file of the data set, and is refused with --overwrite too;
// nothing is written, the data set is as it was.
TEST(output_checks, an_output_that_is_another_or_a_data_file_is_refused) {
    const struct {
        const char *what;
        // The options, with D the data directory and O a directory for outputs; `path` the one
        // refused.
        std::vector<std::string> args;
        const char *path;
        const char *why;
        bool data_looked_up = false; // no --data: the data set is the starting directory's
    } cases[] = {
        {"the recording and the keys",
         {"--record", "O/x.gif", "--save-keys", "O/x.gif"},
         "O/x.gif",
         "both --record and --save-keys name it"},
        {"the keys and a recording of a longer name",
         {"--record", "O/sub/../x.gif", "--save-keys", "O/x.gif"},
         "O/x.gif",
         "both --record and --save-keys name it"},
        {"the keys and the inspected pixels",
         {"--save-keys", "O/inspect.jsonl", "--dump-dir", "O", "--inspect", "1:0,0"},
         "O/inspect.jsonl",
         "both --save-keys and --inspect name it"},
        {"the keys and a dumped frame",
         {"--save-keys", "O/frame-000002.vga", "--dump-dir", "O", "--dump-frames", "1-3",
          "--dump-raw"},
         "O/frame-000002.vga",
         "both --dump-frames and --save-keys name it"},
        {"the keys and a data file",
         {"--save-keys", "D/alturas.dat"},
         "D/alturas.dat",
         "it is alturas.dat of the data set in use, which vuelo only reads"},
        {"a recording and a data file through a link to its directory",
         {"--record", "O/link/sin.gif", "--save-keys", "O/link/sin.raw"},
         "O/link/sin.raw",
         "it is sin.raw of the data set in use, which vuelo only reads"},
        {"a recording and a data file's other name",
         {"--record", "O/hard.gif"},
         "O/hard.gif",
         "it is p2.act of the data set in use, which vuelo only reads"},
        {"the keys and a data file of the set looked up",
         {"--save-keys", "dac.dat"},
         "D/dac.dat",
         "it is dac.dat of the data set in use, which vuelo only reads",
         true},
    };
    for (const auto &c : cases) {
        const auto data = make_data_dir(), out = make_temp_dir();
        fs::create_directory(out + "/sub");
        fs::create_directory_symlink(data, out + "/link");
        fs::create_hard_link(data + "/p2.act", out + "/hard.gif");
        const auto place = [&](const std::string &text) {
            if (text == "O" || text.rfind("O/", 0) == 0)
                return out + text.substr(1);
            return text.rfind("D/", 0) == 0 ? data + text.substr(1) : text;
        };
        std::vector<std::string> args{"--headless", "--frames", "5", "-y"};
        if (!c.data_looked_up)
            args.insert(args.end(), {"--data", data});
        for (const auto &arg : c.args)
            args.push_back(place(arg));
        const auto before = list_dir(out);
        const auto run = run_in(data, args);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.err, "vuelo: cannot write '" +
                               fs::path(place(c.path)).lexically_normal().string() + "': " + c.why +
                               "\n")
            << c.what;
        EXPECT_EQ(list_dir(out), before) << c.what;
        for (const auto &[name, content] : fixture_files())
            EXPECT_EQ(read_file(data + "/" + name), content) << c.what << ": " << name;
    }
}

// A file already at an output's name is replaced only with --overwrite (-y); names of frames the
// run does not dump stay out of it.
TEST(output_checks, replacing_a_file_needs_overwrite) {
    const struct {
        const char *what;
        const char *name; // already there, holding "old"
        std::vector<std::string> args;
        const char *refusal; // without --overwrite, after "vuelo: "; null when the run goes on
    } cases[] = {
        {"a recording",
         "x.gif",
         {"--record", "O/x.gif"},
         "cannot write 'O/x.gif': it is there already, and only --overwrite (-y) replaces it"},
        {"the keys",
         "k",
         {"--save-keys", "O/k"},
         "cannot write 'O/k': it is there already, and only --overwrite (-y) replaces it"},
        {"the inspected pixels",
         "inspect.jsonl",
         {"--inspect", "2:1,1"},
         "cannot write 'O/inspect.jsonl': it is there already, and only --overwrite (-y) "
         "replaces it"},
        {"a dumped frame",
         "frame-000003.png",
         {"--dump-frames", "1-4"},
         "the dump directory 'O' holds frame-000003.png, which this run would write; only "
         "--overwrite (-y) replaces them"},
        {"a raw file of a dumped frame",
         "frame-000004.dac",
         {"--dump-frames", "1,4", "--dump-raw"},
         "the dump directory 'O' holds frame-000004.dac, which this run would write; only "
         "--overwrite (-y) replaces them"},
        {"a raw file of a frame dumped without them",
         "frame-000004.dac",
         {"--dump-frames", "1,4"},
         nullptr},
        {"a frame after the run's last", "frame-000006.png", {"--dump-frames", "1-9"}, nullptr},
        {"a frame not listed", "frame-000002.png", {"--dump-frames", "1,3-5"}, nullptr},
    };
    const auto data = make_data_dir();
    for (const auto &c : cases) {
        for (const bool overwrite : {false, true}) {
            const auto out = make_temp_dir();
            const auto place = [&](std::string text) {
                for (auto at = text.find("'O"); at != std::string::npos; at = text.find("'O"))
                    text.replace(at + 1, 1, out);
                return text.rfind("O/", 0) == 0 ? out + text.substr(1) : text;
            };
            write_file(out + "/" + c.name, {'o', 'l', 'd'});
            std::vector<std::string> args{"--headless", "--data", data,     "--frames", "5",
                                          "--dump-dir", out,      "--keys", "a@1"};
            for (const auto &arg : c.args)
                args.push_back(place(arg));
            if (overwrite)
                args.push_back("-y");
            const auto run = run_program(args);
            const auto why = std::string(c.what) + (overwrite ? " with -y" : "");
            const bool refused = c.refusal && !overwrite;
            EXPECT_EQ(run.status, refused ? 2 : 0) << why << ": " << run.err;
            EXPECT_EQ(text_of(read_file(out + "/" + c.name)) == "old", refused || !c.refusal)
                << why;
            if (refused) {
                EXPECT_EQ(run.err, "vuelo: " + place(c.refusal) + "\n") << why;
                EXPECT_EQ(list_dir(out), std::vector<std::string>{c.name}) << why;
            }
        }
    }
}

// Whatever bytes a name holds, a message shows it on one line that moves nothing on a terminal,
// and a directory ending in a slash makes no double one.
TEST(output_checks, names_in_messages_are_printable) {
    const auto data = make_data_dir(), out = make_temp_dir();
    fs::create_directory(out + "/inspect.jsonl");
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {"a data directory",
         {"--data", "/x\x1b[2J"},
         "vuelo: data directory '/x\\x1B[2J' does not exist\n"},
        {"a recording",
         {"--data", data, "--record", out + "/gone/\x1b]0;title\x07.gif"},
         "vuelo: cannot write '" + out +
             "/gone/\\x1B]0;title\\x07.gif': No such file or directory\n"},
        {"the keys",
         {"--data", data, "--save-keys", out + "/gone/two\nlines"},
         "vuelo: cannot write '" + out + "/gone/two\\x0Alines': No such file or directory\n"},
        {"an unknown option",
         {"--bogus\x1b[2J"},
         "vuelo: unknown option or argument '--bogus\\x1B[2J'; try 'vuelo --help'\n"},
        {"a dump directory ending in a slash",
         {"--data", data, "--dump-dir", out + "/", "--inspect", "1:0,0"},
         "vuelo: cannot write '" + out + "/inspect.jsonl': Is a directory\n"},
    };
    for (const auto &c : cases) {
        const auto run = run_program(with({"--headless", "--frames", "3"}, c.args));
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.err, c.said) << c.what;
    }
}

// The records of the frames the run reached are written, in the order their frames came, and
// one line says how many are missing and from which frame.
TEST(output_checks, a_run_that_ends_before_an_inspected_frame_says_so) {
    const auto data = make_data_dir();
    const struct {
        std::vector<std::string> inspects;
        std::size_t records;
        const char *said; // after "vuelo: 'DUMP/inspect.jsonl' ", or empty
    } cases[] = {
        {{"3:1,1", "5:2,2"}, 2, ""},
        {{"9:1,1", "3:1,1", "7:0,0"},
         1,
         "holds 1 of the 3 records asked for: the run ended "
         "before frame 7\n"},
        {{"6:1,1"}, 0, "holds 0 of the 1 records asked for: the run ended before frame 6\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"--frames", "5"};
        for (const auto &inspect : c.inspects)
            args.insert(args.end(), {"--inspect", inspect});
        const auto run = run_vuelo(data, args);
        EXPECT_EQ(run.status, 0) << c.inspects.size();
        const auto path = run.dump + "/inspect.jsonl";
        EXPECT_EQ(run.err, *c.said ? "vuelo: '" + path + "' " + c.said : "") << c.inspects.size();
        const auto lines = text_of(read_file(path));
        EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')), c.records)
            << c.inspects.size();
    }
}

} // namespace
