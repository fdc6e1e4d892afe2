// The cost of expansion alone: every path goes to a listing request that only counts it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "create_path.h"
#include "pattern.h"

namespace {

long long pathsSeen = 0;

void Count(Request*, const char* path) {
  benchmark::DoNotOptimize(path);
  ++pathsSeen;
}

void Expand(benchmark::State& state, const char* pattern) {
  char text[MAX_PATH];
  std::strcpy(text, pattern);
  Request request = {};
  request.listPath = Count;
  StartRequest(&request, 0);
  long long before = pathsSeen;
  for (auto _ : state) ExpandPattern(&request, text);
  state.SetItemsProcessed(pathsSeen - before);
}

void BM_DecimalRange(benchmark::State& state) { Expand(state, "shot{000000-099999}\\raw"); }
void BM_TwoGroups(benchmark::State& state) { Expand(state, "{a-z}{0-ff}{1;2;3;4}"); }
void BM_LongNames(benchmark::State& state) {
  Expand(state, "some\\rather\\long\\folder\\path\\with\\parts\\{0-3ff}\\and\\a\\tail");
}
void BM_SingleName(benchmark::State& state) { Expand(state, "plain folder name"); }

BENCHMARK(BM_DecimalRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoGroups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleName);

}  // namespace

BENCHMARK_MAIN();
