// F12's screenshots: vuelo-NNNNNN.png, NNNNNN the frame shown (as the page names its own), and
// vuelo-NNNNNN-2.png, -3 and on for more of the same frame, never overwriting a file; each an
// indexed PNG of video memory and the DAC, with text chunks that tell how to reach it again.
#pragma once

#include "capture/indexed_png.h"

#include <cstdint>
#include <string>
#include <vector>

// Where screenshots go: --capture-dir; for a run started without a terminal (neither standard
// input nor standard error is one, as from a desktop entry) the vuelo folder of the user's
// pictures folder (xdg-user-dir's, else ~/Pictures), made if missing; else the directory vuelo
// was started from. Empty, with the line that says why in `error`, when there is none.
std::string screenshot_dir(std::string &error);

// Saves the screen of frame `frame` in `dir`: the file's path, or empty with the line that says
// why in `error` (nothing is left of a file that could not be written; the run goes on).
std::string save_screenshot(const std::string &dir, long frame, const std::uint8_t *pixels,
                            const std::uint8_t dac[256][3], const std::vector<text_chunk> &texts,
                            std::string &error);
