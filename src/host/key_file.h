// --save-keys FILE: the key log written as a --keys script when the run ends, however it ends.
#pragma once

// At power-on, once the options are read; nothing without --save-keys.
void key_file_start();
