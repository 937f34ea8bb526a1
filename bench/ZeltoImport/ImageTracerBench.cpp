// Suggested settings and a trace, as the outline sheet runs them on every settings change, on the
// largest decoded picture (1024 × 1024).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoImport/Tracing/ImageTracer.hpp"

namespace {

constexpr int side = 1024;

zelto::InkImage picture(const std::function<std::uint8_t(int x, int y)>& luminance) {
  std::vector<std::uint8_t> plane;
  plane.reserve(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      plane.push_back(luminance(x, y));
    }
  }
  return zelto::InkImage(side, side, std::move(plane), std::nullopt);
}

// Tracing may refuse the picture (noise has too many contours): the refusal is part of the work.
void suggestAndTrace(benchmark::State& state, const zelto::InkImage& image) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(zelto::ImageTracer::trace(image, zelto::ImageTracer::suggestedSettings(image)));
    } catch (const zelto::ProfileImportError& error) {
      benchmark::DoNotOptimize(error.errorCase());
    }
  }
}

void BM_TraceNoise(benchmark::State& state) {
  std::mt19937 random(5);
  suggestAndTrace(state, picture([&](int, int) { return static_cast<std::uint8_t>(random()); }));
}
BENCHMARK(BM_TraceNoise)->Unit(benchmark::kMillisecond);

void BM_TraceCheckerboard(benchmark::State& state) {
  suggestAndTrace(state, picture([](int x, int y) { return static_cast<std::uint8_t>((x + y) % 2 == 0 ? 0 : 255); }));
}
BENCHMARK(BM_TraceCheckerboard)->Unit(benchmark::kMillisecond);

void BM_TraceDisc(benchmark::State& state) {
  suggestAndTrace(state, picture([](int x, int y) {
                    const int dx = x - side / 2;
                    const int dy = y - side / 2;
                    return static_cast<std::uint8_t>(dx * dx + dy * dy < 400 * 400 ? 0 : 255);
                  }));
}
BENCHMARK(BM_TraceDisc)->Unit(benchmark::kMillisecond);

}  // namespace
