// The demo's sequence: the flight, then the wave, on the PC it is given (pc.h).
#pragma once

// Runs the demo once from its start: loads its data, flies until Esc, waves until a key.
void demo();
