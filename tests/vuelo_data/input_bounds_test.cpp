// vuelo-data on input files that are no image, or never end: each is refused from its first bytes
// or its size, in one line, quickly and in little memory.
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED_BUILD
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED_BUILD
#endif

constexpr const char *too_large = "more than 256 MiB, the most vuelo-data reads of an image file";

struct unreadable_input {
    const char *name;
    const char *path;     // the file given, or a name under the scratch directory made below
    const char *producer; // a shell command whose output is the input, on /dev/stdin
    const char *reason;   // the end of the line, or null for the decoder's own words
};

void PrintTo(const unreadable_input &c, std::ostream *out) {
    *out << c.name;
}

const unreadable_input inputs[] = {
    {"dev_zero", "/dev/zero", nullptr, "not a PNG or JPEG image"},
    {"dev_urandom", "/dev/urandom", nullptr, "not a PNG or JPEG image"},
    {"directory", "DIR", nullptr, "Is a directory"},
    {"fifo_nothing_writes_to", "FIFO", nullptr, "the file is empty"},
    {"empty_file", "EMPTY", nullptr, "the file is empty"},
    {"sparse_file_of_300_MiB", "HUGE", nullptr, too_large},
    // A JPEG's start and a comment, then bytes libjpeg skips as it looks for the next marker.
    {"endless_jpeg", "/dev/stdin", "printf '\\377\\330\\377\\376'; exec yes", too_large},
    {"png_signature_then_zeros", "/dev/stdin",
     "printf '\\211PNG\\r\\n\\032\\n'; exec cat /dev/zero", nullptr},
};

class unreadable : public testing::TestWithParam<unreadable_input> {};

TEST_P(unreadable, is_refused_in_one_line_quickly_and_in_bounded_memory) {
    const unreadable_input &c = GetParam();
    const std::string scratch = make_temp_dir(), out = scratch + "/out";
    std::string path = c.path;
    if (path == "DIR") {
        path = scratch;
    } else if (path == "FIFO") {
        path = scratch + "/fifo";
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (path == "EMPTY") {
        path = scratch + "/empty.png";
        write_file(path, {});
    } else if (path == "HUGE") {
        path = scratch + "/huge.png";
        write_file(path, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
        std::filesystem::resize_file(path, 300u << 20);
    }
    for (const char *option : {"--picture", "--heightmap"}) {
        // A reading that took the whole input first would need 16 GB for /dev/zero.
        const std::string producer = c.producer ? c.producer : ":";
        std::vector<std::string> args{"-c", "{ " + producer + "; } | exec \"$@\"", "sh"};
#ifndef SANITIZED_BUILD
        args.insert(args.end(), {PRLIMIT, "--as=134217728"});
#endif
        args.insert(args.end(), {TIMEOUT, "30", VUELO_DATA_PROGRAM, out, option, path});
        const run_result run = run_command("/bin/sh", args);
        const std::string start =
            std::string("vuelo-data: ") + option + ": cannot read '" + path + "': ";
        EXPECT_EQ(run.status, 2) << option << ": " << run.err;
        EXPECT_EQ(run.err.rfind(start, 0), 0u) << option << ": " << run.err;
        if (c.reason) {
            EXPECT_EQ(run.err, start + c.reason + "\n") << option;
        }
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << option << ": " << run.err;
        EXPECT_EQ(run.out, "") << option;
        EXPECT_FALSE(file_exists(out)) << option;
    }
}

INSTANTIATE_TEST_SUITE_P(inputs, unreadable, testing::ValuesIn(inputs),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
