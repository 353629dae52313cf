// Where the window's captures go and what they are called: screenshots and recordings alike are
// vuelo-NNNNNN.EXT, NNNNNN the frame they show (first), then vuelo-NNNNNN-2.EXT, -3 and on for
// more of the same frame, never overwriting a file.
#pragma once

#include "capture/output_file.h"

#include <string>

enum class capture_kind { screenshot, recording };

// Where captures of `kind` go: --capture-dir; for a run started without a terminal (neither
// standard input nor standard error is one, as from a desktop entry) the vuelo folder of the
// user's pictures folder for screenshots, of the videos folder for recordings (xdg-user-dir's,
// else ~/Pictures or ~/Videos), made if missing; else the directory vuelo was started from.
// Empty, with the line that says why in `error`, when there is none.
std::string capture_folder(capture_kind kind, std::string &error);

// The first name for frame `frame` with `extension` ("png", "mp4") that nothing in `dir` has.
std::string free_capture_name(const std::string &dir, long frame, const std::string &extension);

// Gives the whole `file` the first free name of frame `frame` in `dir`, never replacing a file:
// its path, or empty with the line that says why in `error`. The file stays open.
std::string place_capture(output_file &file, const std::string &dir, long frame,
                          const std::string &extension, std::string &error);

// `path` with the home directory as "~", as people read it.
std::string home_short(const std::string &path);
