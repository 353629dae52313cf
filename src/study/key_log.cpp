#include "study/key_log.h"

#include "pc/machine.h"

#include <cstdio>

namespace {

std::vector<scripted_key> logged;
std::size_t next_due; // the first logged key not yet typed in this pass
bool gone_back;       // the keys after next_due are from a pass that went further

void insert(std::uint8_t byte) {
    if (gone_back) {
        logged.erase(logged.begin() + static_cast<long>(next_due), logged.end());
        gone_back = false;
    }
    // Before the keys still due: they are due after a later point of this frame, or later.
    logged.insert(logged.begin() + static_cast<long>(next_due), {machine.frames_presented, byte});
    ++next_due;
}

} // namespace

void key_log_start(const std::vector<scripted_key> &script) {
    logged = script;
    next_due = 0;
    gone_back = false;
}

void key_log_type_due(long frame) {
    while (next_due < logged.size() && logged[next_due].frame <= frame)
        machine.keyboard.push_back(logged[next_due++].byte);
}

void key_log_type(std::uint8_t byte) {
    insert(byte);
    machine.keyboard.push_back(byte);
}

void key_log_answer(std::uint8_t byte) {
    insert(byte);
}

void key_log_rewind() {
    next_due = 0;
    gone_back = true;
}

std::size_t key_log_size() {
    return logged.size();
}

std::string key_log_script() {
    std::string script;
    for (const auto &key : logged) {
        char item[32];
        std::snprintf(item, sizeof item, "%s0x%02X@%ld", script.empty() ? "" : ",", key.byte,
                      key.frame);
        script += item;
    }
    return script;
}
