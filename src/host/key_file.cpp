/*
 * Has the key log, with a newline added, written out when the program exits normally; a failed
 * write only prints the error on stderr.
 */
#include "host/key_file.h"

#include "capture/output_file.h"
#include "command_line/options.h"
#include "study/key_log.h"

#include <cstdio>
#include <cstdlib>

namespace {

void save_keys() {
    const std::string script = key_log_script() + "\n";
    if (const auto error = write_bytes(options().save_keys, script.data(), script.size());
        !error.empty())
        std::fprintf(stderr, "vuelo: %s\n", error.c_str());
}

} // namespace

void key_file_start() {
    if (!options().save_keys.empty())
        std::atexit(save_keys);
}
