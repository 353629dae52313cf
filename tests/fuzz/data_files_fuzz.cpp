// The eight data files with any bytes and any lengths, or missing, or a directory in their place:
// the whole program loads them, flies a frame in each shading mode and shows a frame of the wave.
//
// The program ends through exit() on its failure paths and at the end of the run; this target is
// linked with exit wrapped, so inside a run exit() jumps back here and the next input starts from
// a clean machine. No frame that it jumps over holds anything that needs destroying.
//
// An input is eight 3-byte headers, one a file in the order of `file_names`, then a pool of
// content bytes. Header bits 23-22 say what is there (1: nothing, 2: a directory, otherwise a
// file) and bits 16-0 the file's length; the file's bytes are the pool repeated from an offset of
// its own, or zeros when the pool is empty.
#include "pc/machine.h"
#include "resources/resources.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

int demo_main(int argc, char **argv);

extern "C" [[noreturn]] void __real_exit(int status);

namespace fs = std::filesystem;

namespace {

const char *const file_names[] = {"dac.dat",     "p2.act",      "p4.act",      "p5.act",
                                  "alturas.dat", "colores.dat", "colores.raw", "sin.raw"};
constexpr std::size_t header_size = 3;
constexpr std::size_t headers_size = header_size * 8;

std::jmp_buf run_ended;
bool in_run;
std::string data_dir, fuzzer_dir;

void write_data_file(const std::string &name, const std::uint8_t *header, const std::uint8_t *pool,
                     std::size_t pool_size, std::size_t offset) {
    std::error_code ignored;
    fs::remove_all(name, ignored);
    const unsigned kind = header[0] >> 6;
    if (kind == 1)
        return;
    if (kind == 2) {
        fs::create_directory(name);
        return;
    }
    const std::size_t length = (header[0] & 1u) << 16 | header[1] << 8 | header[2];
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t k = 0; k < length && pool_size > 0; ++k)
        bytes[k] = pool[(offset + k) % pool_size];
    std::FILE *out = std::fopen(name.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, length, out) != length || std::fclose(out) != 0)
        std::abort();
}

// What a run that ended part-way leaves behind, so the next run starts as the program would.
void reset_machine() {
    auto &r = demo_resources;
    for (std::FILE **stream : {&r.colour_file, &r.height_file, &r.palette_file})
        if (*stream)
            std::fclose(*stream);
    for (uint8 **block : {&r.colour_map, &r.height_map, &r.palette, &r.frame_buffer})
        std::free(*block);
    r = {};
    machine.frames_presented = 0;
    // Enter first, for a message that waits for a key; then a key for each mode and ESC.
    machine.keyboard.assign({0x0D, 0xFA, 0x26, 0xA8, 0x1B});
}

} // namespace

// Inside a run, exit() ends the run, not the fuzzer.
extern "C" [[noreturn]] void __wrap_exit(int status) {
    if (in_run)
        std::longjmp(run_ended, 1);
    __real_exit(status);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    data_dir = (fs::temp_directory_path() / "vuelo-fuzz-XXXXXX").string();
    if (!mkdtemp(data_dir.data()))
        std::abort();
    fuzzer_dir = fs::current_path().string();
    // The console messages are the program's, not the fuzzer's.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::uint8_t headers[headers_size] = {};
    std::copy(data, data + std::min(size, headers_size), headers);
    const std::uint8_t *pool = data + std::min(size, headers_size);
    const std::size_t pool_size = size - std::min(size, headers_size);
    for (std::size_t i = 0; i < 8; ++i)
        write_data_file(data_dir + "/" + file_names[i], headers + header_size * i, pool, pool_size,
                        i * 4099);

    reset_machine();
    // Six frames: five of the flight and one of the wave, or the one extra flight frame of a run
    // whose start-up message took the Enter.
    char program[] = "vuelo", headless[] = "--headless", data_option[] = "--data",
         frames[] = "--frames", six[] = "6";
    char *argv[] = {program, headless, data_option, data_dir.data(), frames, six, nullptr};
    in_run = true;
    if (setjmp(run_ended) == 0)
        demo_main(6, argv);
    in_run = false;
    // The program went into its data directory; the fuzzer's paths are relative to its own.
    if (chdir(fuzzer_dir.c_str()) != 0)
        std::abort();
    reset_machine();
    return 0;
}
