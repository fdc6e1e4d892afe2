// Whole requests through the command, with the stand-in recording folders instead of
// making them: the module's own cost per folder, without the file system's.
#include <benchmark/benchmark.h>

#include <string>

#include "exports.h"
#include "fake_host.h"
#include "stand_in.h"

namespace {

void Request(benchmark::State& state, const std::string& typed) {
  FakeHost host;
  host.Install();
  host.typed = typed;
  stand_in::ResetCreateDirectory();
  stand_in::SetCreateDirectoryRecordOnly(true);
  size_t folders = 0;
  for (auto _ : state) {
    OpenPlugin(0, 0);
    folders += stand_in::CreateDirectoryCalls().size();
    stand_in::ResetCreateDirectory();
    stand_in::SetCreateDirectoryRecordOnly(true);
    host.trace.clear();
  }
  stand_in::ResetCreateDirectory();
  state.SetItemsProcessed(static_cast<int64_t>(folders));
}

void BM_TenThousandPaths(benchmark::State& state) { Request(state, "shot{0000-9999}\\raw"); }
void BM_PlainList(benchmark::State& state) { Request(state, "alpha;beta;gamma;delta"); }

BENCHMARK(BM_TenThousandPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
