// What the window's own keys do beside the run, never reaching the demo: F12 saves the screen, F6
// hands the moment on, F9 goes to the next look. Each says what it did in one message over the
// picture; the screenshot and the moment say it on standard error too.
#pragma once

#include "command_line/options.h"

// F12: saves the frame shown (video memory and the DAC) in the capture folder (capture_folder.h),
// with the frame, the keys and the page's link in its text chunks; `hd` when the hd view is shown.
void save_window_screenshot(picture_look look, bool hd);
// F6: pauses, and puts the moment shown, its command line and the page's link, on the clipboard
// and standard error; without a clipboard the message shows the moment itself.
void copy_moment(picture_look look, bool hd);
// F9: the look after `look` in the order of picture_looks, around.
picture_look next_look(picture_look look);
