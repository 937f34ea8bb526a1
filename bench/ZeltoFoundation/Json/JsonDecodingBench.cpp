// Parsing outside JSON with the depth limit: a long list of siblings must stay linear.

#include <benchmark/benchmark.h>

#include <string>

#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace {

void BM_ParseManyEmptyObjects(benchmark::State& state) {
  std::string text = "[{}";
  for (int i = 1; i < 40000; ++i) text += ",{}";
  text += "]";
  for (auto _ : state) benchmark::DoNotOptimize(zelto::parseJson(text));
  state.SetLabel("40,000 empty objects, 120 KB");
}
BENCHMARK(BM_ParseManyEmptyObjects)->Unit(benchmark::kMillisecond);

}  // namespace
