/*
 * When inspects were asked for, registers an exit handler that joins the records, one to a line,
 * and writes them with a single write_bytes call, reporting a failure on standard error.
 */
#include "capture/inspect_file.h"

#include "capture/output_file.h"
#include "command_line/options.h"
#include "study/inspect.h"

#include <cstdio>
#include <cstdlib>

namespace {

void write_inspect_file() {
    std::string lines;
    for (const std::string &record : inspect_records())
        lines += record + "\n";
    const std::string path = options().dump_dir + "/inspect.jsonl";
    if (const auto error = write_bytes(path, lines.data(), lines.size()); !error.empty())
        std::fprintf(stderr, "vuelo: %s\n", error.c_str());
}

} // namespace

void inspect_file_start() {
    if (!options().inspects.empty())
        std::atexit(write_inspect_file);
}
