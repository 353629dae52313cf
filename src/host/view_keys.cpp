/*
 * Looks a key's code name up in a small table by exact match, and answers `other` when no entry
 * fits.
 */
#include "host/view_keys.h"

namespace {

const struct {
    std::string_view code;
    view_key key;
} view_keys[] = {{"Tab", view_key::status},
                 {"F9", view_key::look},
                 {"F6", view_key::moment},
                 {"F4", view_key::hd}};

} // namespace

view_key view_key_named(std::string_view code) {
    for (const auto &named : view_keys)
        if (named.code == code)
            return named.key;
    return view_key::other;
}
