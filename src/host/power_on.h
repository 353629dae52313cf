// Switching the PC on: the host side reads the command line, chooses the host, starts the
// captures and the run's study, and connects the PC to them; the PC itself knows none of them.
#pragma once

// Reads the host's command line and switches the PC on, shown on the host it chooses; ends the
// program with status 2 on a bad option. The demo itself takes no arguments.
void pc_power_on(int argc, char **argv);
