// The program's own readers of the command line's little languages, for the page's queries: the
// page checks a key script or a frame list before it becomes an option, and names the query in
// what it says, while the reason is the reader's.
#include "command_line/scripts.h"

#include <emscripten.h>

#include <string>
#include <vector>

namespace {

std::string reason; // of the last check, kept for the page to read

} // namespace

extern "C" {
// Empty when `text` is a key script --keys takes, else why it is not.
EMSCRIPTEN_KEEPALIVE const char *vuelo_check_keys(const char *text) {
    std::vector<scripted_key> keys;
    reason = parse_key_script(text, keys);
    return reason.c_str();
}
// Empty when `text` is a frame list --dump-frames takes, else why it is not.
EMSCRIPTEN_KEEPALIVE const char *vuelo_check_frame_list(const char *text) {
    std::vector<frame_range> ranges;
    reason = parse_frame_list(text, ranges);
    return reason.c_str();
}
}
