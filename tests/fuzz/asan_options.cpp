// The address sanitizer's defaults for every fuzz target (ASAN_OPTIONS still overrides them). A
// run allocates and frees blocks of tens of kilobytes; a small quarantine reuses that memory
// instead of faulting in fresh pages each run and keeps the fuzzer's memory flat, and short
// allocation stacks are cheap to take.
extern "C" const char *__asan_default_options() {
    return "quarantine_size_mb=8:malloc_context_size=2";
}
