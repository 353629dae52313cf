// The keys of the window and the page that change how the run is shown or hand it on, never the
// run itself, so the demo never sees them: Tab shows or hides the status line, F9 goes to the next
// look (sharp, pixels, crt), F6 copies the moment shown (its command line and the page's link), F4
// switches between the exact view and the hd view.
// Both hosts name a key by its UI Events code name, as for the time controls.
#pragma once

#include <string_view>

enum class view_key { status, look, moment, hd, other };

// The view key of the key with UI Events code name `code`; `other` for every other key.
view_key view_key_named(std::string_view code);
