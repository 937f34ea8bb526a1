// Contour assembly at the sizes the import limits allow.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "ZeltoImport/ContourAssembler.hpp"

namespace {

using zelto::PlanePoint;
using zelto::Segment;
using zelto::SegmentLine;

// 10,000 lines forming 64 polygons on an 8 × 8 grid, given in shuffled order and directions.
std::vector<Segment> polygonSoup() {
  std::vector<Segment> segments;
  for (int contour = 0; contour < 64; ++contour) {
    const int sides = contour < 16 ? 157 : 156;
    const PlanePoint center{10.0 * (contour % 8), 10.0 * (contour / 8)};
    for (int i = 0; i < sides; ++i) {
      const auto corner = [&](int k) {
        const double angle = 2 * std::numbers::pi * k / sides;
        return center + PlanePoint{4 * std::cos(angle), 4 * std::sin(angle)};
      };
      segments.push_back(i % 3 == 0 ? SegmentLine{corner(i + 1), corner(i)} : SegmentLine{corner(i), corner(i + 1)});
    }
  }
  std::shuffle(segments.begin(), segments.end(), std::mt19937(7));
  return segments;
}

void BM_AssembleTenThousandSegments(benchmark::State& state) {
  const std::vector<Segment> segments = polygonSoup();
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelto::ContourAssembler::assemble(segments));
  }
}
BENCHMARK(BM_AssembleTenThousandSegments)->Unit(benchmark::kMillisecond);

// 64 combs of 256 points: every tooth edge reaches from x = 0 to the spine at x = 500, so the
// sweep never drops an edge and tests all 16,384 edges against each other; none crosses.
std::vector<std::vector<PlanePoint>> overlappingCombs() {
  std::vector<std::vector<PlanePoint>> contours;
  for (int c = 0; c < 64; ++c) {
    const double base = 170.0 * c;
    std::vector<PlanePoint>& points = contours.emplace_back();
    for (int k = 0; k < 84; ++k) {
      points.push_back({500, base + 2 * k});
      points.push_back({0, base + 2 * k + 0.5});
      points.push_back({500, base + 2 * k + 1});
    }
    points.push_back({600, base + 167});
    points.push_back({600, base});
  }
  return contours;
}

void BM_WorstCrossingSweep(benchmark::State& state) {
  const std::vector<std::vector<PlanePoint>> contours = overlappingCombs();
  for (auto _ : state) {
    const auto crossing = zelto::ContourAssembler::firstCrossing(contours);
    if (crossing) state.SkipWithError("the combs were meant not to cross");
    benchmark::DoNotOptimize(crossing);
  }
}
BENCHMARK(BM_WorstCrossingSweep)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
