// The run's side files, each written whole when the run ends, however it ends: --save-keys FILE,
// the key log as a --keys script, and inspect.jsonl in the dump directory, the records of
// --inspect. One that cannot be written is said in one line, and the program ends as it would.
#pragma once

// Once the options are read; nothing for a file the run does not ask for.
void side_files_start();
