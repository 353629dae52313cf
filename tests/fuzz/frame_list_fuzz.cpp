// The frame-list language of --dump-frames and the frame numbers of --frames, on any text: either
// ranges within the frame bounds or one printable line saying what is wrong.
#include "command_line/scripts.h"
#include "fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<frame_range> ranges;
    const auto error = parse_frame_list(text, ranges);
    if (!error.empty()) {
        check_one_printable_line(error);
    } else {
        check(!ranges.empty());
        for (const auto &range : ranges) {
            check(range.first >= 1 && range.first <= range.last && range.last <= max_frame_number);
            check(frame_listed(ranges, range.first) && frame_listed(ranges, range.last));
        }
    }

    long frame = 0;
    const auto number_error = parse_frame_number(text, 1, frame);
    if (!number_error.empty())
        check_one_printable_line(number_error);
    else
        check(frame >= 1 && frame <= max_frame_number);
    return 0;
}
