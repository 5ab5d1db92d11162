// The benchmarks' entry point (one for every bench/*.cpp).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
