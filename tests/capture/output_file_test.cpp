// The one way files are written, in both of its forms: an anonymous file (where the filesystem has
// them) and a private name beside the target (where it has not).
#include "capture/output_file.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Takes an output file through its life: opened for a target, written, then closed under that
// target's name, placed under a chosen name, or discarded. Each test runs twice, the parameter
// telling open_output_file whether to use the anonymous form, and both runs must leave the same
// directory behind. The fixture gives each test a temporary directory, so a listing of it shows
// leftovers as well as the result.
class output_file_test : public testing::TestWithParam<bool> {
  protected:
    bool anonymous() const { return GetParam(); }
    // Declared before path, which is built from it: members are initialised in the order of their
    // declaration.
    const std::string dir = make_temp_dir();
    const std::string path = dir + "/out.bin";
};

std::string text_of(const bytes &content) {
    return {content.begin(), content.end()};
}

TEST_P(output_file_test, the_file_gets_its_name_only_when_whole) {
    output_file file;
    ASSERT_EQ(open_output_file(path, file, anonymous()), "");
    write_output(file, "whole", 5);
    const auto during = list_dir(dir);
    // Nothing at the target's name while it is written; at most one hidden name beside it.
    EXPECT_EQ(std::count(during.begin(), during.end(), "out.bin"), 0);
    EXPECT_EQ(during.size(), anonymous() ? 0u : 1u);
    if (!anonymous()) {
        // rfind from position 0 can match only at the start, so this checks the prefix and leaves
        // the rest of the name open.
        EXPECT_EQ(during.at(0).rfind(".out.bin.", 0), 0u) << during.at(0);
    }
    ASSERT_EQ(close_output_file(file), "");
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{"out.bin"});
    EXPECT_EQ(text_of(read_file(path)), "whole");
}

TEST_P(output_file_test, a_symbolic_link_at_the_target_is_replaced_never_written_through) {
    write_file(dir + "/victim.txt", {'v'});
    // The relative link resolves beside itself, to the victim in dir; writing through it would
    // turn "v" into "new".
    fs::create_symlink("victim.txt", path);
    output_file file;
    ASSERT_EQ(open_output_file(path, file, anonymous()), "");
    write_output(file, "new", 3);
    ASSERT_EQ(close_output_file(file), "");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(text_of(read_file(path)), "new");
    EXPECT_EQ(text_of(read_file(dir + "/victim.txt")), "v");
}

TEST_P(output_file_test, a_discarded_or_failed_file_leaves_nothing) {
    output_file file;
    ASSERT_EQ(open_output_file(path, file, anonymous()), "");
    write_output(file, "part", 4);
    discard_output_file(file);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{});

    // A directory at the target does not stop the open; the error comes from the close, which must
    // also clear away the temporary, as no discard follows.
    fs::create_directory(path);
    ASSERT_EQ(open_output_file(path, file, anonymous()), "");
    write_output(file, "part", 4);
    EXPECT_EQ(close_output_file(file), "cannot write '" + path + "': Is a directory");
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{"out.bin"});
}

TEST_P(output_file_test, a_taken_name_is_left_alone_when_not_replacing) {
    write_file(path, {'o', 'l', 'd'});
    output_file file;
    ASSERT_EQ(open_output_file(path, file, anonymous()), "");
    write_output(file, "new", 3);
    // A refused placement returns the errno value and keeps the file usable, so the next line can
    // still place the same content under a free name.
    EXPECT_EQ(place_output_file(file, path, false), EEXIST);
    EXPECT_EQ(place_output_file(file, dir + "/other.bin", false), 0);
    // Discarding after a successful placement must not take other.bin away.
    discard_output_file(file);
    EXPECT_EQ(text_of(read_file(path)), "old");
    EXPECT_EQ(text_of(read_file(dir + "/other.bin")), "new");
    EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"other.bin", "out.bin"}));
}

// What a second signal does on its way out: the private names go, and the files are named.
TEST_P(output_file_test, unfinished_outputs_are_removed_and_named) {
    output_file file;
    ASSERT_EQ(open_output_file(path, file, anonymous()), "");
    write_output(file, "part", 4);
    testing::internal::CaptureStderr();
    remove_unfinished_outputs();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vuelo: '" + path + "' was not written\n");
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{});
    // Once discarded, the file is no longer reported: the second call prints nothing.
    discard_output_file(file);
    testing::internal::CaptureStderr();
    remove_unfinished_outputs();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(forms, output_file_test, testing::Values(true, false),
                         [](const auto &info) {
                             return info.param ? "anonymous" : "private_name";
                         });

} // namespace
