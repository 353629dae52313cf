#include "host/hosts.h"

#include "command_line/data_dir.h"
#include "command_line/options.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string missing_data; // said in English after the demo's own report of the file it misses

void report_missing_data() {
    std::fprintf(stderr, "vuelo: %s\n", missing_data.c_str());
}

} // namespace

const host &chosen_host_power_on() {
    // Where vuelo looked on its own means something on the command line; a directory the user
    // named, or the page's own files, need no more than the demo's report.
    if (options().data_dir.empty())
        missing_data = missing_data_message();
    if (!missing_data.empty())
        std::atexit(report_missing_data);
    return options().headless ? headless_power_on() : window_power_on();
}
