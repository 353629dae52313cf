// VGA mode 13h as the demo and the PC both see it: 320 x 200 pixels of one byte each, in rows
// top to bottom, shown 70 times a second.
#pragma once

#include <cstddef>

constexpr int screen_width = 320;
constexpr int screen_height = 200;
// Bytes of a frame: the demo's frame buffer and video memory alike.
constexpr std::size_t frame_size = screen_width * screen_height;
// The mode's refresh rate, and so the pace of every run that names no other.
constexpr int refresh_rate = 70;
