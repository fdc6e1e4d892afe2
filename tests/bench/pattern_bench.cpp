// The cost of expansion alone: every path goes to a listing request that only counts it.
// Each BM_Engine* benchmark has a BM_Bare* twin: a bare loop that makes the same paths
// by stepping their digits or characters in place and hands them to the same sink, the
// floor the engine is measured against (scripts/bench engine prints the ratios). Built for
// each text unit: pattern_bench on the plug-in's engine, pattern_utf8_bench on the
// console's, the same benchmarks in both, with letters beyond ASCII in each unit's bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "create_path.h"
#include "pattern.h"

namespace {

// The engine's text unit, as the work text's size tells it.
constexpr bool utf8Texts = workTextSize > MAX_PATH;

long long pathsSeen = 0;

void Count(Request*, const char* path, size_t length) {
  benchmark::DoNotOptimize(path);
  benchmark::DoNotOptimize(length);
  ++pathsSeen;
}

// As the console's request: a poll hook, so that the clock's part is paid.
void Poll(Request*) {}

Request Listing() {
  Request request = {};
  request.listPath = Count;
  request.poll = Poll;
  StartRequest(&request, 0);
  return request;
}

// Runs `pass`, which hands one run's paths to a listing request, as each iteration.
template <typename Pass>
void Run(benchmark::State& state, Pass pass) {
  Request request = Listing();
  long long before = pathsSeen;
  for (auto _ : state) pass(&request);
  state.SetItemsProcessed(pathsSeen - before);
}

void Expand(benchmark::State& state, const char* pattern) {
  char text[MAX_PATH];
  std::strcpy(text, pattern);
  Run(state, [&](Request* request) { ExpandPattern(request, text); });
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

// The bare loops. Each steps the `length` digits at `digits` of base 10 or 16 (letters
// from `ten`), as an odometer.
void StepDigits(char* digits, size_t length, char nine, char ten) {
  for (size_t at = length; at-- > 0;) {
    char& digit = digits[at];
    if (digit == nine && ten != 0) {
      digit = ten;
      return;
    }
    if (digit != (ten != 0 ? ten + 5 : nine)) {
      ++digit;
      return;
    }
    digit = '0';
  }
}

// `count` paths of the form `first`, whose `length` digits at `offset` count up.
void BareCounting(benchmark::State& state, const char* first, size_t offset, size_t length,
                  long count, char ten) {
  // Each pass's state its own, so that it stays in registers as a bare loop's would.
  size_t pathLength = std::strlen(first);
  Run(state, [=](Request* request) {
    char path[MAX_PATH];
    std::strcpy(path, first);
    for (long i = 0;;) {
      request->listPath(request, path, pathLength);
      if (++i == count) break;
      StepDigits(path + offset, length, '9', ten);
    }
  });
}

void BM_EngineDecimal(benchmark::State& state) { Expand(state, "shot{000000-999999}\\raw"); }
void BM_BareDecimal(benchmark::State& state) {
  BareCounting(state, "shot000000\\raw", 4, 6, 1000000, 0);
}
void BM_EngineHex(benchmark::State& state) { Expand(state, "shot{00000-fffff}\\raw"); }
void BM_BareHex(benchmark::State& state) { BareCounting(state, "shot00000\\raw", 4, 5, 0x100000, 'a'); }

void BM_EngineCharacters(benchmark::State& state) { Expand(state, "shot{A-z}\\raw"); }
void BM_BareCharacters(benchmark::State& state) {
  Run(state, [](Request* request) {
    char path[] = "shotA\\raw";
    for (char c = 'A'; c <= 'z'; ++c) {
      path[4] = c;
      request->listPath(request, path, sizeof path - 1);
    }
  });
}

void BM_EngineThreeGroups(benchmark::State& state) { Expand(state, "{a-z}{0-f}{00-99}"); }
void BM_BareThreeGroups(benchmark::State& state) {
  Run(state, [](Request* request) {
    const char hex[] = "0123456789abcdef";
    char path[] = "a000";
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      path[0] = letter;
      for (int digit = 0; digit < 16; ++digit) {
        path[1] = hex[digit];
        path[2] = path[3] = '0';
        for (int i = 0;;) {
          request->listPath(request, path, 4);
          if (++i == 100) break;
          StepDigits(path + 2, 2, '9', 0);
        }
      }
    }
  });
}

// Three groups of the 32 Cyrillic small letters а-я: in UTF-8 two bytes each, D0 B0 to
// D1 8F, a carry from D0 BF to D1 80; in the plug-in's unit the ANSI bytes E0 to FF.
void BM_EngineCyrillic(benchmark::State& state) {
  Expand(state, utf8Texts ? "{\xD0\xB0-\xD1\x8F}{\xD0\xB0-\xD1\x8F}{\xD0\xB0-\xD1\x8F}"
                          : "{\xE0-\xFF}{\xE0-\xFF}{\xE0-\xFF}");
}
// Steps the letter of `width` bytes at `letter` to the next.
inline void StepLetter(char* letter) {
  if (!utf8Texts) {
    ++letter[0];
  } else if (letter[1] != static_cast<char>(0xBF)) {
    ++letter[1];
  } else {
    letter[0] = static_cast<char>(0xD1);
    letter[1] = static_cast<char>(0x80);
  }
}
void BM_BareCyrillic(benchmark::State& state) {
  Run(state, [](Request* request) {
    const size_t width = utf8Texts ? 2 : 1;
    const char first[] = {utf8Texts ? '\xD0' : '\xE0', '\xB0'};
    char path[7] = {};
    for (size_t at = 0; at < 3 * width; at += width) std::memcpy(path + at, first, width);
    for (int i = 0; i < 32; ++i) {
      for (int j = 0; j < 32; ++j) {
        std::memcpy(path + 2 * width, first, width);
        for (int k = 0;;) {
          request->listPath(request, path, 3 * width);
          if (++k == 32) break;
          StepLetter(path + 2 * width);
        }
        StepLetter(path + width);
      }
      std::memcpy(path + width, first, width);
      StepLetter(path);
    }
  });
}

BENCHMARK(BM_EngineDecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineHex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCharacters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCharacters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineThreeGroups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareThreeGroups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineCyrillic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCyrillic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
