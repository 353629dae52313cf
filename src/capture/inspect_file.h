// inspect.jsonl in the dump directory: the records of --inspect, written whole when the run ends,
// however it ends.
#pragma once

// At power-on, once the options are read; nothing without --inspect.
void inspect_file_start();
