// The time controls' keys as both hosts find them: the page by the key's code name, the window by
// the code name of its scancode (a USB HID usage); every other key is the demo's.
#include "host/time_controls.h"
#include "pc/dos_keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(time_keys, each_control_is_found_from_its_code_name_and_its_scancode) {
    const struct {
        int usage;
        const char *code;
        time_key expected;
    } cases[] = {
        {0x3E, "F5", time_key::pause},
        {0x40, "F7", time_key::slow},
        {0x41, "F8", time_key::fast},
        {0x4F, "ArrowRight", time_key::forward},
        {0x50, "ArrowLeft", time_key::back},
        {0x4E, "PageDown", time_key::second_forward},
        {0x4B, "PageUp", time_key::second_back},
        {0x4A, "Home", time_key::first},
        {0x3F, "F6", time_key::other}, // the keys beside them are not the time controls'
        {0x42, "F9", time_key::other},
        {0x4D, "End", time_key::other},
        {0x52, "ArrowUp", time_key::other},
        {0x29, "Escape", time_key::other},
        {0x04, "KeyA", time_key::other},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(time_key_named(c.code), c.expected) << c.code;
        EXPECT_EQ(time_key_named(key_code_name(c.usage)), c.expected) << c.code;
    }
}

TEST(time_keys, a_key_without_a_known_name_is_the_demos) {
    for (const char *code : {"", "f5", "F5 ", "Numpad6", "Unidentified"})
        EXPECT_EQ(time_key_named(code), time_key::other) << '"' << code << '"';
    // F12 and the keypad's keys have no name in the keyboard table.
    for (const int usage : {0x45, 0x5E, 0x00, -1, 300})
        EXPECT_EQ(time_key_named(key_code_name(usage)), time_key::other) << usage;
}

} // namespace
