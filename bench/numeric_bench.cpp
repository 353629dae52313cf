// The software extended type, one operation at a time, beside the x87's long double doing the
// same. Each benchmark runs a block of independent operations; "ns/op" is the time per operation.
#include "numeric.h"
#include "wave/wave.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Operations per timed iteration and the length of every operand array. per_op divides by it, so a
// loop that handled another number of elements would report a wrong time.
constexpr int block = 4096;

// Operands like the scenes': sample parameters near 1..3, coordinates and constants.
struct inputs {
    // a lies in [1, 3), b in [-400, 400) and n in -320..320; sample_x87 relies on the ranges of a
    // and n.
    std::vector<double> a, b;
    std::vector<int16> n;
    inputs() {
        // The fixed seed gives every run the same operands.
        std::mt19937_64 random(1);
        std::uniform_real_distribution<double> t(1.0, 3.0), c(-400.0, 400.0);
        for (int i = 0; i < block; ++i) {
            a.push_back(t(random));
            b.push_back(c(random));
            // The remainder is unsigned, so subtracting 320 wraps for anything smaller, and the
            // cast to 16 bits brings it back: 0 becomes 2^64 - 320 and then -320, while 640
            // becomes 320.
            n.push_back(static_cast<int16>(random() % 641 - 320));
        }
    }
};

// Built once, on the first call, which each benchmark makes before its timed loop. Both number
// types therefore work on the same values.
const inputs &data() {
    static const inputs d;
    return d;
}

// The rate counter multiplies the value by the iterations and divides by the time, and kInvert
// turns that over, leaving time / (iterations * 4096e-9). A block that takes 8.192 us thus reads
// 8.192e-6 / 4096e-9 = 2 ns.
void per_op(benchmark::State &state) {
    state.counters["ns/op"] = benchmark::Counter(
        block * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Operands are converted to real before the timed loop, so only f with its loads and stores is
// measured. As f's type is a template parameter, the compiler can inline the lambda.
template <class real, class op> void run_binary(benchmark::State &state, op f) {
    const auto &d = data();
    std::vector<real> a(block), b(block), out(block);
    for (int i = 0; i < block; ++i) {
        a[i] = d.a[i];
        b[i] = d.b[i];
    }
    for (auto _ : state) {
        for (int i = 0; i < block; ++i)
            out[i] = f(a[i], b[i]);
        // Together these make the results count as read after each block; without them the
        // compiler could drop the stores and the arithmetic behind them.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_op(state);
}

template <class real> void add(benchmark::State &s) {
    run_binary<real>(s, [](real a, real b) { return a + b; });
}
template <class real> void subtract(benchmark::State &s) {
    run_binary<real>(s, [](real a, real b) { return a - b; });
}
template <class real> void multiply(benchmark::State &s) {
    run_binary<real>(s, [](real a, real b) { return a * b; });
}
template <class real> void divide(benchmark::State &s) {
    run_binary<real>(s, [](real a, real b) { return a / b; });
}

// Conversions: the same data through widen, store and truncate.
void widen_soft(benchmark::State &state) {
    const auto &d = data();
    std::vector<extended> out(block);
    for (auto _ : state) {
        for (int i = 0; i < block; ++i)
            out[i] = ext(d.b[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_op(state);
}
// The conversion here is the implicit one from double to long double in the assignment.
void widen_x87(benchmark::State &state) {
    const auto &d = data();
    std::vector<long double> out(block);
    for (auto _ : state) {
        for (int i = 0; i < block; ++i)
            out[i] = d.b[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_op(state);
}

// The inputs are products formed in real itself, so they can carry more bits than a double holds
// and narrowing has rounding to do. The output element type follows f: double or int16 for the x87
// lambdas.
template <class real, class op> void run_unary(benchmark::State &state, op f) {
    const auto &d = data();
    std::vector<real> in(block);
    for (int i = 0; i < block; ++i)
        in[i] = real(d.a[i]) * real(d.b[i]);
    std::vector<decltype(f(in[0]))> out(block);
    for (auto _ : state) {
        for (int i = 0; i < block; ++i)
            out[i] = f(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_op(state);
}

void store_soft(benchmark::State &s) {
    run_unary<extended>(s, [](extended v) { return store(v); });
}
void store_x87(benchmark::State &s) {
    run_unary<long double>(s, [](long double v) { return static_cast<double>(v); });
}
void trunc16_soft(benchmark::State &s) {
    run_unary<extended>(s, [](extended v) { return trunc16(v); });
}
void trunc16_x87(benchmark::State &s) {
    run_unary<long double>(s, [](long double v) {
        // Converting a value outside int64 is undefined, so such values give 0. Written as a
        // negated "inside" test, it catches NaN too, for which both comparisons are false.
        if (!(v > -0x1p63L && v < 0x1p63L))
            return int16{0};
        return wrap16(static_cast<long>(static_cast<std::int64_t>(v)));
    });
}

// One whole sample coordinate of the terrain march: trunc16(a + b * t) from 16-bit a and b.
void sample_soft(benchmark::State &state) {
    // One array serves as both 16-bit operands by being read from its two ends: element 0 is
    // paired with 4095, 1 with 4094.
    const auto &d = data();
    std::vector<int16> out(block);
    for (auto _ : state) {
        for (int i = 0; i < block; ++i)
            out[i] = trunc16(ext(d.n[i]) + ext(d.n[block - 1 - i]) * d.a[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_op(state);
}
void sample_x87(benchmark::State &state) {
    const auto &d = data();
    std::vector<int16> out(block);
    for (auto _ : state) {
        for (int i = 0; i < block; ++i) {
            // Widening both integers first keeps the product and the sum in long double, though
            // a[i] is a double.
            const long double v = static_cast<long double>(d.n[i]) +
                                  static_cast<long double>(d.n[block - 1 - i]) * d.a[i];
            // No range test is needed as in trunc16_x87: the sum stays within 320 + 320 * 3 = 1280
            // either way.
            out[i] = wrap16(static_cast<long>(static_cast<std::int64_t>(v)));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_op(state);
}

// sin over the wave's angles (up to a few hundred radians) and the cube's small ones: the
// demo's own against the C library's.
template <double (*f)(double)> void sine(benchmark::State &state) {
    std::mt19937_64 random(2);
    // Argument 1 selects the small angles, 0 the wide ones.
    const double range = state.range(0) ? 0.04 : 300.0;
    std::uniform_real_distribution<double> angle(-range, range);
    std::vector<double> in(block), out(block);
    for (double &x : in)
        x = angle(random);
    for (auto _ : state) {
        for (int i = 0; i < block; ++i)
            out[i] = f(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_op(state);
}
// A plain function gives the templates one address to take; std::sin is overloaded, and taking a
// library function's address is not portable.
double library_sin(double x) {
    return std::sin(x);
}
double library_cos(double x) {
    return std::cos(x);
}

// The row angles of wave frames 3,000 to 3,027 in the order the scene takes them, where one
// row's angle is close to the last.
template <double (*f)(double)> void wave_rows(benchmark::State &state) {
    wave_state wave = wave_start;
    // Each frame's state comes from the one before, so the start is reached by stepping there,
    // outside the timed loop.
    for (int frame = 0; frame < 3000; ++frame)
        advance_wave(wave);
    std::vector<double> in;
    while (in.size() < block) {
        double phase = wave.wave_phase;
        for (int row = 0; row < picture_height; ++row) {
            in.push_back(wave_row_angle(phase));
            // The sum is narrowed to double on each row, so the next row starts from the rounded
            // phase and the rounding accumulates down the picture.
            phase = store(ext(phase) + wave.row_phase_step);
        }
        advance_wave(wave);
    }
    // Whole frames are appended, so the last may run past the block; the surplus is cut.
    in.resize(block);
    std::vector<double> out(block);
    for (auto _ : state) {
        for (int i = 0; i < block; ++i)
            out[i] = f(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    per_op(state);
}

// Benchmarks run in the order registered, which puts each operation next to its counterpart in the
// table.
BENCHMARK(wave_rows<exact_sin>);
BENCHMARK(wave_rows<library_sin>);
BENCHMARK(sine<exact_sin>)->Arg(0)->Arg(1);
BENCHMARK(sine<library_sin>)->Arg(0)->Arg(1);
BENCHMARK(sine<exact_cos>)->Arg(0)->Arg(1);
BENCHMARK(sine<library_cos>)->Arg(0)->Arg(1);
BENCHMARK(add<extended>);
BENCHMARK(add<long double>);
BENCHMARK(subtract<extended>);
BENCHMARK(subtract<long double>);
BENCHMARK(multiply<extended>);
BENCHMARK(multiply<long double>);
BENCHMARK(divide<extended>);
BENCHMARK(divide<long double>);
BENCHMARK(widen_soft);
BENCHMARK(widen_x87);
BENCHMARK(store_soft);
BENCHMARK(store_x87);
BENCHMARK(trunc16_soft);
BENCHMARK(trunc16_x87);
BENCHMARK(sample_soft);
BENCHMARK(sample_x87);

} // namespace
