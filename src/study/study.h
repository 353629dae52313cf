// The run's study as the PC sees it: the one table through which the PC tells the replay, the key
// log and the inspector what it does.
#pragma once

#include "pc/study.h"

// Starts the key log with this run's --keys script and the inspector with its --inspect pixels,
// and goes to --pause-at; returns the table to connect the PC to.
const study &study_start();
