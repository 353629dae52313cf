#include "host/hosts.h"

#include "command_line/options.h"
#include "host/key_file.h"

// On the desktop the key log can also be saved as a file (--save-keys).
const host &chosen_host_power_on() {
    key_file_start();
    return options().headless ? headless_power_on() : window_power_on();
}
