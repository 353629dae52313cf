// The eight data files with any bytes and any lengths, or missing, or a directory in their place:
// the whole program loads them, flies a frame in each shading mode the input asks for and shows a
// frame of the wave.
//
// The program ends through exit() on its failure paths and at the end of the run; this target is
// linked with exit wrapped, so inside a run exit() jumps back here, and gives back what the
// process's end would have: the streams left open and the PC's memory. No frame that it jumps over
// holds anything that needs destroying, and the program's power-on starts everything else afresh,
// so each run leaves nothing behind that the next does not reuse. fopen is
// wrapped too: inside a run, the eight names open streams on the input's bytes in memory, so no
// file is written and nothing is left behind however the fuzzer ends. sigaction is wrapped as
// well: the program's handlers for the signals that end a run are never installed, so such a
// signal reaches the fuzzer's own handlers on whichever thread takes it.
//
// An input is eight 3-byte headers, one a file in the order of `data_files`, then a pool of
// content bytes. Header bits 23-22 say what is there (1: nothing, 2: a directory, otherwise a
// file) and bits 16-0 the file's length; the file's bytes are the pool repeated from an offset of
// its own, or zeros when the pool is empty. In the first header, bits 21-20 and 19-18 are the
// mode keys pressed in the first two frames (0: none, then the keys of modes 1, 2 and 3); ESC
// follows them, and bit 17 says whether the wave shows a frame (else a key is already waiting
// when it starts). The keys are a --keys script typed before the start. Each key costs a flown
// frame, so a run is one to four frames.
#include "data_files.h"
#include "resources/resources.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int demo_main(int argc, char **argv);

extern "C" [[noreturn]] void __real_exit(int status);
extern "C" std::FILE *__real_fopen(const char *name, const char *mode);
extern "C" int __real_sigaction(int signal, const struct sigaction *action,
                                struct sigaction *previous);

namespace {

constexpr std::size_t header_size = 3;
constexpr std::size_t file_count = std::size(data_files);
constexpr std::size_t headers_size = header_size * file_count;
constexpr std::uint8_t mode_keys[] = {0xFA, 0x26, 0xA8};
constexpr std::uint8_t escape = 0x1B;
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

enum class kind { file, nothing, directory };

struct file_in_memory {
    kind is;
    std::size_t length;
    std::size_t offset; // into the pool, where the file's first byte comes from
};

std::jmp_buf run_ended;
bool in_run;
const std::uint8_t *pool;
std::size_t pool_size;
file_in_memory files[file_count];

struct open_stream {
    const file_in_memory *file;
    std::size_t at;
};

ssize_t read_stream(void *cookie, char *buffer, std::size_t size) {
    auto &stream = *static_cast<open_stream *>(cookie);
    if (stream.file->is == kind::directory) {
        errno = EISDIR; // what reading a directory opened with fopen gives
        return -1;
    }
    const std::size_t count = std::min(size, stream.file->length - stream.at);
    if (pool_size == 0) {
        std::memset(buffer, 0, count);
    } else {
        // One period of the pool from where the stream is, then copies of what is already in the
        // buffer, doubling: a pool of a byte or two costs no more than a long one.
        const std::size_t start = stream.file->offset + stream.at;
        std::size_t done = 0;
        while (done < std::min(count, pool_size)) {
            const std::size_t from = (start + done) % pool_size;
            const std::size_t piece = std::min({count - done, pool_size - done, pool_size - from});
            std::memcpy(buffer + done, pool + from, piece);
            done += piece;
        }
        for (std::size_t piece; done < count; done += piece) {
            piece = std::min(count - done, done);
            std::memcpy(buffer + done, buffer, piece);
        }
    }
    stream.at += count;
    return static_cast<ssize_t>(count);
}

int close_stream(void *cookie) {
    delete static_cast<open_stream *>(cookie);
    return 0;
}

std::FILE *open_in_memory(const file_in_memory &file) {
    if (file.is == kind::nothing) {
        errno = ENOENT;
        return nullptr;
    }
    cookie_io_functions_t calls = {};
    calls.read = read_stream;
    calls.close = close_stream;
    return fopencookie(new open_stream{&file, 0}, "rb", calls);
}

// What the end of the process gives back: the streams the run left open, and the blocks it left
// allocated, each of which hangs off the resource record.
void end_run() {
    auto &r = demo_resources;
    for (std::FILE **stream : {&r.colour_file, &r.height_file, &r.palette_file})
        if (*stream)
            std::fclose(*stream);
    for (uint8 **block : {&r.colour_map, &r.height_map, &r.palette, &r.frame_buffer})
        release(*block);
    r = {};
}

} // namespace

// Inside a run, exit() ends the run, not the fuzzer.
extern "C" [[noreturn]] void __wrap_exit(int status) {
    if (in_run)
        std::longjmp(run_ended, 1);
    __real_exit(status);
}

// Inside a run, the fuzzer keeps its handlers for the signals that end a run.
extern "C" int __wrap_sigaction(int signal, const struct sigaction *action,
                                struct sigaction *previous) {
    if (in_run && action &&
        std::find(std::begin(ending_signals), std::end(ending_signals), signal) !=
            std::end(ending_signals))
        action = nullptr;
    return __real_sigaction(signal, action, previous);
}

// Inside a run, the data files are the input's; every other file is the real one.
extern "C" std::FILE *__wrap_fopen(const char *name, const char *mode) {
    for (std::size_t i = 0; in_run && i < file_count; ++i)
        if (std::strcmp(name, data_files[i].name) == 0)
            return open_in_memory(files[i]);
    return __real_fopen(name, mode);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The console messages are the program's, not the fuzzer's.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::uint8_t headers[headers_size] = {};
    std::copy(data, data + std::min(size, headers_size), headers);
    pool = data + std::min(size, headers_size);
    pool_size = size - std::min(size, headers_size);
    for (std::size_t i = 0; i < file_count; ++i) {
        const std::uint8_t *header = headers + header_size * i;
        const unsigned is = header[0] >> 6;
        files[i] = {is == 1   ? kind::nothing
                    : is == 2 ? kind::directory
                              : kind::file,
                    std::size_t{header[0] & 1u} << 16 | header[1] << 8 | header[2], i * 4099};
    }

    std::vector<std::uint8_t> keys;
    for (const unsigned key : {headers[0] >> 4 & 3, headers[0] >> 2 & 3})
        if (key != 0)
            keys.push_back(mode_keys[key - 1]);
    keys.push_back(escape);
    // A frame for each key, then one of the wave or none; a message that waits takes a key, and
    // the frame count still ends the run.
    std::string frames = std::to_string(keys.size() + 1);
    if ((headers[0] & 2) == 0)
        keys.push_back(escape);
    std::string script;
    for (const std::uint8_t key : keys) {
        char item[16];
        std::snprintf(item, sizeof item, "%s0x%02X@0", script.empty() ? "" : ",", key);
        script += item;
    }
    char program[] = "vuelo", headless[] = "--headless", data_option[] = "--data", here[] = ".",
         frames_option[] = "--frames", keys_option[] = "--keys";
    char *argv[] = {program,       headless,    data_option,   here,   frames_option,
                    frames.data(), keys_option, script.data(), nullptr};
    in_run = true;
    if (setjmp(run_ended) == 0)
        demo_main(8, argv);
    in_run = false;
    end_run();
    return 0;
}
