// A moment of a run to hand on, for the window and the page alike: the command line that shows
// the frame again, paused, and the page's link to it (its Share link: the query to put after the
// page's address). A run is a function of its data set and its keys, so both give that frame
// exactly, and playing on from it goes on as the run did.
#pragma once

#include <string>

struct moment {
    std::string keys;     // the key log as a --keys script; empty for none
    long frame = 1;       // the frame shown
    std::string seed;     // the data set's seed (--seed, the page's ?seed=), empty for none
    std::string look;     // the look's name, empty for the default
    std::string data_dir; // the data set's directory, for the command; empty for none
    bool hd = false;      // shown in the hd view
};

// "vuelo --seed N --keys SCRIPT --pause-at N --look LOOK --view hd" (--data DIR for a set of no
// seed), each part only when the moment has it, every word quoted for a POSIX shell where it needs
// to be.
std::string moment_command(const moment &at);
// "?seed=N&keys=SCRIPT&pause-at=N&look=LOOK&view=hd", each part only when the moment has it.
std::string moment_link(const moment &at);
