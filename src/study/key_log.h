// Every key the program is given and the frame after which it was given: the --keys script, the
// keys typed at the host and the answers to a wait that nobody typed. A run up to any frame is a
// function of the data set and this log, so the log replays it, and saved as a --keys script it
// gives the same frames on any host.
#pragma once

#include "command_line/scripts.h"

#include <cstdint>
#include <string>
#include <vector>

// Starts the log with the script's keys, in the order they are typed.
void key_log_start(const std::vector<scripted_key> &script);
// Puts the logged keys due once `frame` has been shown in the keyboard buffer.
void key_log_type_due(long frame);
// A key typed at the host after the frames shown so far: logged and put in the keyboard buffer.
// After going back, the first one typed replaces the log from its frame on.
void key_log_type(std::uint8_t byte);
// A key that answered a wait without passing the keyboard buffer: logged only.
void key_log_answer(std::uint8_t byte);
// Going back: the run starts again from power-on and the log is typed again from its start.
void key_log_rewind();
// How many keys have been logged so far, the script's included.
std::size_t key_log_size();
// The log as a --keys script: 0xHH@FRAME items in the order they were typed; empty for none.
std::string key_log_script();
