#include "capture/side_files.h"

#include "capture/output_file.h"
#include "command_line/options.h"
#include "study/inspect.h"
#include "study/key_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void write_side_file(const std::string &path, const std::string &text) {
    if (const auto error = write_bytes(path, text.data(), text.size()); !error.empty())
        std::fprintf(stderr, "vuelo: %s\n", error.c_str());
}

void save_keys() {
    write_side_file(options().save_keys, key_log_script() + "\n");
}

void write_inspect_file() {
    std::string lines;
    for (const std::string &record : inspect_records())
        lines += record + "\n";
    write_side_file(options().dump_dir + "/inspect.jsonl", lines);
}

} // namespace

// Exit handlers run last registered first: inspect.jsonl is written before the keys.
void side_files_start() {
    if (!options().save_keys.empty())
        std::atexit(save_keys);
    if (!options().inspects.empty())
        std::atexit(write_inspect_file);
}
