/*
 * Opens the key log's and the inspect records' files before the run and fills them at its end.
 * side_files_open leaves a file that was not asked for unopened, and its negative `fd` is what
 * later makes side_files_write pass over it.
 */
#include "capture/side_files.h"

#include "capture/output_file.h"
#include "command_line/options.h"
#include "command_line/quoted.h"
#include "study/inspect.h"
#include "study/key_log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

output_file keys_file, inspect_file;

std::string open_if_asked(const std::string &path, output_file &file) {
    return path.empty() ? "" : open_output_file(path, file);
}

bool write_side_file(output_file &file, const std::string &text) {
    // A file nobody asked for counts as written, so it does not turn the result false.
    if (file.fd < 0)
        return true;
    write_output(file, text.data(), text.size());
    if (const auto error = close_output_file(file); !error.empty()) {
        std::fprintf(stderr, "vuelo: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The file keeps the records of the frames the run reached; a run that ended before the others
// says so, as the file alone cannot.
void say_unreached_frames() {
    const std::size_t asked = options().inspects.size(), made = inspect_records().size();
    if (made >= asked)
        return;
    std::vector<long> frames;
    for (const inspected_pixel &pixel : options().inspects)
        frames.push_back(pixel.frame);
    // The records made are taken to be those of the earliest frames: with 10, 30 and 20 asked for
    // and one record made, the sorted list gives frames[1], 20, as the first not reached.
    std::sort(frames.begin(), frames.end());
    std::fprintf(stderr,
                 "vuelo: %s holds %zu of the %zu records asked for: the run ended before "
                 "frame %ld\n",
                 in_quotes(inspect_path()).c_str(), made, asked, frames[made]);
}

} // namespace

// Also tells whether there are records to write at all: empty when no pixel is inspected.
std::string inspect_path() {
    return options().inspects.empty() ? "" : path_in(options().dump_dir, "inspect.jsonl");
}

std::string side_files_open() {
    if (auto error = open_if_asked(options().save_keys, keys_file); !error.empty())
        return error;
    return open_if_asked(inspect_path(), inspect_file);
}

bool side_files_write() {
    std::string lines;
    for (const std::string &record : inspect_records())
        lines += record + "\n";
    const bool inspect_written = write_side_file(inspect_file, lines);
    if (!inspect_path().empty())
        say_unreached_frames();
    // Kept in a variable of its own, as joining both calls with && would skip the keys when the
    // inspect file fails.
    const bool keys_written = write_side_file(keys_file, key_log_script() + "\n");
    return inspect_written && keys_written;
}
