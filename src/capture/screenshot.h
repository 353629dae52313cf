// F12's screenshots: each an indexed PNG of video memory and the DAC, with text chunks that tell
// how to reach it again, named by the frame shown (as the page names its own) in the capture
// folder (capture_folder.h), never overwriting a file.
#pragma once

#include "capture/capture_folder.h"
#include "capture/indexed_png.h"

#include <cstdint>
#include <string>
#include <vector>

// Saves the screen of frame `frame` in `dir`: the file's path, or empty with the line that says
// why in `error` (nothing is left of a file that could not be written; the run goes on).
std::string save_screenshot(const std::string &dir, long frame, const std::uint8_t *pixels,
                            const std::uint8_t dac[256][3], const std::vector<text_chunk> &texts,
                            std::string &error);
