// The program's own entry, under another name, for a benchmark that starts the program itself.
#define main vuelo_main
#include "demo/main.cpp"
