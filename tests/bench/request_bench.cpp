// Whole requests through the command, with a CreateDirectoryA that only counts its calls
// in the module's table: the module's own cost per folder, without the file system's.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "exports.h"
#include "fake_host.h"
#include "os_calls.h"
#include "os_doubles.h"

namespace {

int64_t counted = 0;

BOOL WINAPI CountCall(LPCSTR, LPSECURITY_ATTRIBUTES) {
  ++counted;
  return TRUE;
}

void Request(benchmark::State& state, const std::string& typed) {
  FakeHost host;
  host.Install();
  host.typed = typed;
  os.CreateDirectoryA = CountCall;
  counted = 0;
  for (auto _ : state) {
    OpenPlugin(0, 0);
    host.trace.clear();
  }
  RestoreOsCalls();
  state.SetItemsProcessed(counted);
}

// CreateDirectoryA calls for each folder a request names, where nothing is in the way:
// each folder asked for once gives 1.00.
void CallsPerFolder(benchmark::State& state, const std::string& typed) {
  FakeHost host;
  host.Install();
  host.typed = typed;
  size_t calls = 0;
  size_t folders = 0;
  for (auto _ : state) {
    os_doubles::Reset();
    os_doubles::RecordCreateDirectory();
    OpenPlugin(0, 0);
    const std::vector<std::string>& made = os_doubles::Calls();
    calls = made.size();
    state.PauseTiming();
    folders = std::set<std::string>(made.begin(), made.end()).size();
    host.trace.clear();
    state.ResumeTiming();
  }
  os_doubles::Reset();
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["folders"] = static_cast<double>(folders);
  state.counters["calls_per_folder"] = static_cast<double>(calls) / static_cast<double>(folders);
}

void BM_TenThousandPaths(benchmark::State& state) { Request(state, "shot{0000-9999}\\raw"); }
void BM_PlainList(benchmark::State& state) { Request(state, "alpha;beta;gamma;delta"); }
void BM_OneParent(benchmark::State& state) { CallsPerFolder(state, "root\\{1-1000}"); }
void BM_ThreeParents(benchmark::State& state) { CallsPerFolder(state, "a\\b\\c\\{0-ff}"); }
void BM_FiveParents(benchmark::State& state) {
  CallsPerFolder(state, "p\\q\\r\\s\\t\\{0000-2999}");
}
void BM_Flat(benchmark::State& state) { CallsPerFolder(state, "{000000-099999}"); }

BENCHMARK(BM_TenThousandPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneParent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeParents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveParents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flat)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
