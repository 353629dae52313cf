// Frame counts and times of each scene, printed when the program ends, as benchmarks of the
// period did. Every scene begins by setting mode 13h, so a mode set starts the next scene.
#pragma once

void timedemo_start();
void timedemo_scene_begins();
void timedemo_frame();
