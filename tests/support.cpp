/*
 * Sets up data directories for tests, runs the programs on them and reads back what they print and
 * dump. make_data_dir writes a variant of the fixture_files set into a directory from
 * make_temp_dir; run_vuelo adds another for dumps and goes through run_program to run_command,
 * which waits for the exit and collects the output. read_dump then finds frames through the
 * result's dump path. To act on a running program, call start_program, then wait_for_file, and
 * stop_program last, since it reaps the process.
 */
#include "support.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// The directories this process made, removed when it exits: a suite run makes thousands.
std::mutex made_lock;
std::vector<std::string> made_dirs;
// The process that registered the exit handler. fork copies handler and list alike, so the handler
// checks this before deleting.
pid_t maker;

void remove_made_dirs() {
    if (getpid() != maker)
        return; // a forked child leaves its parent's directories alone
    for (const auto &dir : made_dirs) {
        // A test may have left a folder nobody may enter or write; give each back to its owner
        // before the walk goes into it (a failure to does not stop the walk).
        std::error_code walk, ignored;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        // The walk yields a directory before descending into it, so widening its permissions here
        // is in time for the next increment. Symlinks are passed over because permissions()
        // follows them and could change a target outside dir.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 dir, std::filesystem::directory_options::skip_permission_denied, walk);
             !walk && it != std::filesystem::recursive_directory_iterator(); it.increment(walk))
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
}

} // namespace

// mkdtemp replaces the six X in place, so pattern then holds the real path. The lock keeps threads
// from registering the handler twice or corrupting the list.
std::string make_temp_dir() {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/vuelo-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    const std::lock_guard<std::mutex> held(made_lock);
    if (made_dirs.empty()) {
        maker = getpid();
        std::atexit(remove_made_dirs);
    }
    made_dirs.push_back(pattern);
    return pattern;
}

void write_file(const std::string &path, const bytes &content) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(content.data()),
              static_cast<std::streamsize>(content.size()));
}

bytes read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

bool file_exists(const std::string &path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Values follow from the index, so tests can compute what they expect. palette(3) starts 3, 6, 9
// and wraps at i = 85, where 258 is stored as 2.
std::map<std::string, bytes> fixture_files() {
    std::map<std::string, bytes> files;
    auto palette = [](int seed) {
        bytes p(768);
        for (int i = 0; i < 768; ++i)
            p[i] = static_cast<std::uint8_t>(i * seed + seed);
        return p;
    };
    bytes dac(768);
    for (int i = 0; i < 768; ++i)
        dac[i] = static_cast<std::uint8_t>((i * 7) % 64);
    files["dac.dat"] = dac;
    files["p2.act"] = palette(3);
    files["p4.act"] = palette(5);
    files["p5.act"] = palette(11);
    files["alturas.dat"] = bytes(65536, 0);
    // Both maps avoid 0. They agree up to i = 60 and part at 61, where colours has 62 and raw
    // restarts at 1.
    bytes colours(65536), raw(65536);
    for (int i = 0; i < 65536; ++i) {
        colours[i] = static_cast<std::uint8_t>(1 + (i % 97));
        raw[i] = static_cast<std::uint8_t>(1 + (i % 61));
    }
    files["colores.dat"] = colours;
    files["colores.raw"] = raw;
    bytes picture(30000);
    for (int i = 0; i < 30000; ++i)
        picture[i] = static_cast<std::uint8_t>(1 + (i % 200) + (i / 200) % 3);
    files["sin.raw"] = picture;
    return files;
}

// Changes go in before the missing names are erased, so a name given in both ends up absent.
std::string make_data_dir(const std::map<std::string, bytes> &changes,
                          const std::vector<std::string> &missing) {
    const auto dir = make_temp_dir();
    auto files = fixture_files();
    for (const auto &[name, content] : changes)
        files[name] = content;
    for (const auto &name : missing)
        files.erase(name);
    for (const auto &[name, content] : files)
        write_file(dir + "/" + name, content);
    return dir;
}

std::vector<std::string> list_dir(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Output goes to files, not pipes, so the child cannot block on a full pipe while this waits, and
// both streams are complete once waitpid returns. program is taken as a path, without searching
// PATH.
run_result run_command(const std::string &program, const std::vector<std::string> &args) {
    const auto dir = make_temp_dir();
    const auto out_path = dir + "/stdout", err_path = dir + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT, 0644);
    std::vector<std::string> argv_strings{program};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    // These pointers reach into argv_strings, which must be complete by now: a later insertion
    // could move the strings.
    std::vector<char *> argv;
    for (auto &arg : argv_strings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    run_result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", "", ""};
    const auto out = read_file(out_path), err = read_file(err_path);
    result.out.assign(out.begin(), out.end());
    result.err.assign(err.begin(), err.end());
    return result;
}

run_result run_program(const std::vector<std::string> &args) {
    return run_command(VUELO_PROGRAM, args);
}

run_result run_vuelo_data(const std::vector<std::string> &args) {
    return run_command(VUELO_DATA_PROGRAM, args);
}

run_result run_vuelo(const std::string &data_dir, const std::vector<std::string> &args) {
    const auto dump = make_temp_dir();
    std::vector<std::string> all{"--headless", "--data", data_dir, "--dump-dir", dump};
    all.insert(all.end(), args.begin(), args.end());
    auto result = run_program(all);
    result.dump = dump;
    return result;
}

namespace {
std::string dump_name(const run_result &run, long frame, const char *extension) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld.%s", frame, extension);
    return run.dump + name;
}
} // namespace

bool frame_dumped(const run_result &run, long frame) {
    return file_exists(dump_name(run, frame, "png"));
}

// A missing file reads as empty, so the size check catches an absent dump as well as a truncated
// one.
dumped_frame read_dump(const run_result &run, long frame) {
    dumped_frame f{read_file(dump_name(run, frame, "vga")),
                   read_file(dump_name(run, frame, "dac"))};
    if (f.pixels.size() != 64000 || f.dac.size() != 768)
        throw std::runtime_error("frame " + std::to_string(frame) + " was not dumped whole");
    return f;
}

// Divides first, then keeps six bits: 255 with divisor 4 gives 63, 200 with divisor 1 gives 8.
// palette must hold at least 768 bytes.
bytes dac_of(const bytes &palette, int divisor) {
    bytes dac(768);
    for (int i = 0; i < 768; ++i)
        dac[i] = static_cast<std::uint8_t>((palette[i] / divisor) & 63);
    return dac;
}

// "& twice" becomes __twice. The cast matters because isalnum is undefined for negative values,
// which a plain char outside ASCII may have.
std::string test_name(const std::string &description) {
    std::string name = description;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

pid_t start_program(const std::vector<std::string> &args) {
    std::vector<std::string> strings{VUELO_PROGRAM};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &arg : strings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, VUELO_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " VUELO_PROGRAM);
    return pid;
}

// A child that has ended but was not reaped still accepts the signal, and waitpid then gives the
// status it ended with.
int stop_program(pid_t pid, int signal) {
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool wait_for_file(const std::string &path, pid_t pid) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < limit) {
        if (file_exists(path))
            return true;
        siginfo_t info{};
        // WNOWAIT leaves an ended child unreaped, so stop_program can still collect its status.
        // While the child runs, WNOHANG makes the call succeed with si_pid 0, which is why info
        // starts zeroed.
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid != 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
