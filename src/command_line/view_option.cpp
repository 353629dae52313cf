/*
 * Checks the chosen view and its size and stores them in the options, refusing an hd view that
 * needs more memory than the process may take. parse_view validates the text first, then has
 * view_memory_error compare the need with the smallest of physical memory and the process's
 * limits. A failure comes back as a message, by which time options.hd may already be changed.
 */
#include "command_line/view_option.h"

#include <algorithm>
#include <cstdint>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A whole number of 1 to `most` digits' worth, as text; -1 for anything else.
long whole_number(const std::string &text, long most) {
    // Five digits at most keep stol in range; "01920" still passes as 1920.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const long value = std::stol(text);
    return value >= 1 && value <= most ? value : -1;
}

// What this run may allocate: the machine's memory, or less where a limit says so.
std::uint64_t memory_available() {
    std::uint64_t most = std::uint64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            most = std::min<std::uint64_t>(most, limit.rlim_cur);
    }
    return most;
}

std::string size_error(const std::string &subject, const std::string &size) {
    return subject + " is WIDTHxHEIGHT, from 1x1 to " + std::to_string(hd_max_width) + "x" +
           std::to_string(hd_max_height) + " and at most " + std::to_string(hd_widest) +
           " times as wide as tall, not '" + size + "'";
}

} // namespace

std::string parse_view(const std::string &view, const std::string *size,
                       const std::string &size_subject, pc_options &options) {
    if (view != "exact" && view != "hd")
        return "--view is exact or hd, not '" + view + "'";
    options.hd = view == "hd";
    if (size) {
        const auto x = size->find('x');
        const long width =
            x == std::string::npos ? -1 : whole_number(size->substr(0, x), hd_max_width);
        const long height =
            x == std::string::npos ? -1 : whole_number(size->substr(x + 1), hd_max_height);
        // Both must be positive before the ratio means anything: with hd_widest at 16, 1600x100
        // passes and 1601x100 is refused.
        if (width < 0 || height < 0 || width > hd_widest * height)
            return size_error(size_subject, *size);
        options.hd_width = static_cast<int>(width);
        options.hd_height = static_cast<int>(height);
    }
    // The exact view skips the memory check, even when a size was given.
    return options.hd ? view_memory_error(options.hd_width, options.hd_height, memory_available())
                      : "";
}

std::string view_memory_error(int width, int height, std::uint64_t available) {
    const std::uint64_t needed = hd_view_bytes(hd_view_of(width, height));
    if (needed <= available)
        return "";
    // The need is rounded up and the allowance down to whole MiB, so the need always reads larger:
    // 100.2 against 100.1 prints as 101 and 100.
    return "--size " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
           std::to_string((needed + (1 << 20) - 1) >> 20) + " MiB for the hd view, more than the " +
           std::to_string(available >> 20) + " MiB this run may take";
}
