#include "host/hosts.h"

#include "command_line/options.h"

const host &chosen_host_power_on() {
    return options().headless ? headless_power_on() : window_power_on();
}
