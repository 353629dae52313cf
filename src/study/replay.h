// Going back and forth in a run, for a host's time controls. A run is a function of the data set
// and the key log, so any frame is reached by running the program on, or again from power-on, on
// virtual time and showing nothing until that frame. Frames saved or recorded once and console
// text printed once are not saved or printed again.
#pragma once

// At power-on: no frame reached yet, and the frames before `frame` (--pause-at; 0 for none) not
// shown.
void replay_start(long frame);
// From now on the frames before `frame` (1 or more) are not shown. A frame no later than the one
// being shown starts the program again from power-on as soon as the host has shown this one.
void replay_seek(long frame);
// Frame `frame` is only run through, to reach a later one: no host sees it.
bool replay_hidden(long frame);
// Frame `frame` has not been reached before in this run, so it goes to the captures.
bool replay_first_time(long frame);
// The last frame the run has reached so far.
long replay_furthest();
// The frame the run is going to, or has reached: the first one shown since the last seek.
long replay_target();

// Inside the PC: frame `frame` has been shown (or run through); true when the host went back, so
// the program starts again from power-on.
bool replay_frame_done(long frame);
