// The key-script language of --keys, on any text: either keys within the frame bounds or one
// printable line saying what is wrong.
#include "command_line/scripts.h"
#include "fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<scripted_key> keys;
    const auto error = parse_key_script(text, keys);
    if (!error.empty()) {
        check_one_printable_line(error);
        return 0;
    }
    for (const auto &key : keys)
        check(key.frame >= 0 && key.frame <= max_frame_number);
    return 0;
}
