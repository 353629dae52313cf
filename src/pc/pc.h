// The PC the demo runs on: what it asks of DOS (console, keyboard, delay), of the video BIOS
// (mode set, one DAC register) and of mode 13h video memory. Files, memory and exit come from the
// C library. Which host shows this PC to a person is chosen on the command line, and the host side
// switches it on (host/power_on.h); the demo never knows.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs the program; again from the start, on a PC switched off and on, each time the host goes
// back in the run (a run is a function of its data and keys, so that reaches any earlier frame).
void pc_run(void (*program)());

void pc_clear_text_screen();
// Console text output, unbuffered.
void pc_write_console(const char *text);

// DOS function 0Bh: is a key waiting? A Ctrl-C (or Ctrl-Break) first in line ends the program at
// once with status 0, as DOS does when no handler is installed.
bool pc_key_waiting();
// DOS function 07h: one byte, no echo, waiting for it if need be; an extended key reads as 0,
// then its scan code.
std::uint8_t pc_read_key();

void pc_delay(unsigned milliseconds);

// DOS memory: a block of `size` bytes, zero-filled, or null when there is none; and its release.
// Switching the PC off releases every block.
std::uint8_t *pc_allocate(std::size_t size);
void pc_release(std::uint8_t *block);

// INT 10h function 00h. Mode 13h clears video memory to 0.
void pc_set_video_mode(std::uint16_t mode);
// INT 10h AX=1010h: one DAC register, which keeps the low 6 bits of each component.
void pc_set_dac_register(std::uint8_t index, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue);
// Mode 13h memory at A000:0000, 64,000 bytes.
std::uint8_t *pc_video_memory();

// Called after each frame reached video memory, so the host can show, count or save it.
void pc_frame_presented();
// The next frame to be presented will be seen by nobody: the run is only passing through it on
// its way to a later one, and it is not saved. Only the state it leaves matters, not its pixels.
bool pc_frame_unseen();
// A host may go back in this run, so the program may keep what helps it get anywhere quickly.
bool pc_may_go_back();
// No PC's: the threads the demo may draw a frame on (--jobs); its pixels are the same on any
// number.
int pc_drawing_threads();
// No PC's: the flight's shading mode from now on, for a host to show beside the picture.
void pc_shading_mode(int mode);
