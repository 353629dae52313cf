#include "pc/dos_keyboard.h"

#include <string>

namespace {

// The character each byte of code page 437 shows, byte 0 aside. Bytes 01h-1Fh and 7Fh are the
// glyphs the PC's character generator draws for them, so those can be typed too.
const char32_t cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// One code point from UTF-8, advancing `text`; a malformed byte counts as a code point of its own
// that code page 437 does not have.
char32_t next_code_point(const char *&text) {
    const auto lead = static_cast<unsigned char>(*text++);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && extra == 0)
        return 0xFFFD;
    char32_t point = extra ? lead & (0x3F >> extra) : lead;
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(*text);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        point = (point << 6) | (next & 0x3F);
        ++text;
    }
    return point;
}

// The keys that type no character, by USB HID usage and UI Events code name. F1-F3 type the
// three mode keys, for keyboards without · or ¿.
struct named_key {
    int usage;
    std::string_view code;
    std::uint8_t byte;
    bool extended; // read as 0 and then `byte`, the key's PC scan code
};
const named_key named_keys[] = {
    {0x3A, "F1", 0xFA, false},        {0x3B, "F2", 0x26, false},
    {0x3C, "F3", 0xA8, false},        {0x29, "Escape", 0x1B, false},
    {0x28, "Enter", 0x0D, false},     {0x58, "NumpadEnter", 0x0D, false},
    {0x2A, "Backspace", 0x08, false}, {0x2B, "Tab", 0x09, false},
    {0x52, "ArrowUp", 0x48, true},    {0x51, "ArrowDown", 0x50, true},
    {0x50, "ArrowLeft", 0x4B, true},  {0x4F, "ArrowRight", 0x4D, true},
    {0x4A, "Home", 0x47, true},       {0x4D, "End", 0x4F, true},
    {0x4B, "PageUp", 0x49, true},     {0x4E, "PageDown", 0x51, true},
    {0x49, "Insert", 0x52, true},     {0x4C, "Delete", 0x53, true},
    {0x3D, "F4", 0x3E, true},         {0x3E, "F5", 0x3F, true},
    {0x3F, "F6", 0x40, true},         {0x40, "F7", 0x41, true},
    {0x41, "F8", 0x42, true},         {0x42, "F9", 0x43, true},
    {0x43, "F10", 0x44, true},        {0x44, "F11", 0x85, true},
};

// Alt with a letter or digit types no character: DOS reads 0 and then the key's scan code
// (Alt+L is 0, 26h). The scan codes run along the keyboard's rows.
struct alt_row {
    std::string_view keys;
    std::uint8_t first_scan_code;
};
const alt_row alt_rows[] = {
    {"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}, {"1234567890", 0x78}};

// Ctrl-C and Ctrl-Break type 03h, which the next keyboard test acts on.
constexpr int usage_c = 0x06, usage_pause = 0x48;
constexpr std::uint8_t ctrl_c = 0x03;

// The USB HID usages of the letters A-Z and the digits 1-9 then 0 run in that order.
constexpr int usage_a = 0x04, usage_1 = 0x1E;
constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", digits = "1234567890";

// The letter or digit the key at `usage` carries, or 0.
char letter_or_digit(int usage) {
    if (usage >= usage_a && usage < usage_a + 26)
        return letters[usage - usage_a];
    if (usage >= usage_1 && usage < usage_1 + 10)
        return digits[usage - usage_1];
    return 0;
}

int alt_scan_code(int usage) {
    const char name = letter_or_digit(usage);
    for (const auto &row : alt_rows)
        if (const auto at = row.keys.find(name); name && at != std::string_view::npos)
            return row.first_scan_code + static_cast<int>(at);
    return -1;
}

int usage_of(std::string_view code) {
    for (int usage = 0; usage < 256 && !code.empty(); ++usage)
        if (key_code_name(usage) == code)
            return usage;
    return -1;
}

} // namespace

std::string key_code_name(int usage) {
    if (const char name = letter_or_digit(usage))
        return (name <= '9' ? "Digit" : "Key") + std::string(1, name);
    if (usage == usage_pause)
        return "Pause";
    for (const auto &named : named_keys)
        if (named.usage == usage)
            return std::string(named.code);
    return "";
}

int cp437_byte(char32_t code_point) {
    for (int byte = 1; byte < 256; ++byte)
        if (cp437[byte] == code_point)
            return byte;
    return -1;
}

std::vector<std::uint8_t> cp437_from_utf8(const char *text) {
    std::vector<std::uint8_t> bytes;
    while (*text) {
        const int byte = cp437_byte(next_code_point(text));
        if (byte >= 0)
            bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return bytes;
}

key_bytes dos_key_bytes(int usage, held_keys held) {
    if (held.ctrl)
        return usage == usage_c || usage == usage_pause ? key_bytes{ctrl_c} : key_bytes{};
    if (const int scan_code = alt_scan_code(usage); held.alt && scan_code >= 0)
        return {0, static_cast<std::uint8_t>(scan_code)};
    for (const auto &named : named_keys)
        if (named.usage == usage)
            return named.extended ? key_bytes{0, named.byte} : key_bytes{named.byte};
    return {};
}

key_bytes dos_key_bytes(std::string_view code, std::string_view key, held_keys held) {
    if (auto bytes = dos_key_bytes(usage_of(code), held); !bytes.empty() || held.ctrl)
        return bytes;
    const std::string text(key);
    const char *rest = text.c_str();
    const char32_t point = text.empty() ? 0 : next_code_point(rest);
    const int byte = *rest == 0 ? cp437_byte(point) : -1;
    return byte >= 0 ? key_bytes{static_cast<std::uint8_t>(byte)} : key_bytes{};
}
