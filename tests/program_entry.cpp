// The program's own entry, under another name, for a benchmark or test that starts the program
// itself on a host of its own.
#define main vuelo_main
#include "demo/main.cpp"
