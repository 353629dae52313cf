// Names and paths as messages show them: one readable line on a terminal whatever was typed, so
// that no byte of a name can move the cursor, clear the screen or end the line.
#pragma once

#include <string>

// `text` with every byte that is not printable ASCII written as \xHH.
std::string printable(const std::string &text);
// `text` printable, between single quotes: how a message names a path, a key item or a file (not
// `quoted`, which std::quoted would take by argument lookup).
std::string in_quotes(const std::string &text);
