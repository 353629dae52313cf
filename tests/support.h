// Fixture data sets in temporary directories, and runs of the real program on them.
#pragma once

#include <csignal>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

using bytes = std::vector<std::uint8_t>;

// A fresh directory, removed with all it holds when the process that made it exits.
std::string make_temp_dir();
void write_file(const std::string &path, const bytes &content);
bytes read_file(const std::string &path);
bool file_exists(const std::string &path);
// Names of the entries of a directory, sorted.
std::vector<std::string> list_dir(const std::string &dir);

// The eight data files, small and recognisable: each palette file and map distinct, flat maps.
// Entries of `changes` replace a file's content; an empty name removes the file.
std::map<std::string, bytes> fixture_files();
std::string make_data_dir(const std::map<std::string, bytes> &changes = {},
                          const std::vector<std::string> &missing = {});

struct run_result {
    int status;       // exit status, or -1 when the program did not exit normally
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
    std::string dump; // the dump directory given to the program
};

// Runs vuelo --headless --data DIR --dump-dir (fresh directory) with the extra arguments.
run_result run_vuelo(const std::string &data_dir, const std::vector<std::string> &args);
// Runs a program with these arguments, standard input empty, and collects its output.
run_result run_command(const std::string &program, const std::vector<std::string> &args);
// Runs vuelo, or vuelo-data, with exactly these arguments.
run_result run_program(const std::vector<std::string> &args);
run_result run_vuelo_data(const std::vector<std::string> &args);

// Starts vuelo with exactly these arguments and does not wait for it.
pid_t start_program(const std::vector<std::string> &args);
// Sends `signal` to a program started with start_program and waits for it: its exit status, or
// -1 when it did not exit normally.
int stop_program(pid_t pid, int signal);
// Waits until `path` exists while the program started as `pid` runs: false if the program ended
// first or two minutes passed (a bound for a loaded machine, not a time the test relies on).
bool wait_for_file(const std::string &path, pid_t pid);

// Files written by this process and its children may grow to `bytes` at most; writing past that
// fails with EFBIG instead of raising SIGXFSZ, as on a disk that is full.
class file_size_limit {
  public:
    explicit file_size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }

  private:
    rlimit saved_{};
    void (*previous_handler_)(int);
};

// A dumped frame: the 64,000 bytes of video memory and the 768-byte DAC.
struct dumped_frame {
    bytes pixels;
    bytes dac;
    std::uint8_t at(int x, int y) const { return pixels.at(y * 320 + x); }
};
dumped_frame read_dump(const run_result &run, long frame);
bool frame_dumped(const run_result &run, long frame);

// A test-name form of a description: letters and digits, the rest as underscores.
std::string test_name(const std::string &description);

// The DAC that a palette file gives when uploaded with this divisor.
bytes dac_of(const bytes &palette, int divisor);
