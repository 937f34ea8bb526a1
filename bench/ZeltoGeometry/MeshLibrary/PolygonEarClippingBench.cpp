// Speed of the ear cutting on the largest pieces the Boolean core meets: one face of a plate cut
// by a grid of holes, each a 48-gon, joined to the outline by bridges.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/PolygonEarClipping.hpp"

namespace {

using zelto::meshlib::PolygonEarClipping;

void DrilledFace(benchmark::State& state) {
  const auto rows = static_cast<int>(state.range(0));
  std::vector<PolygonEarClipping::Point2> points{
      {0, 0}, {21.0 * rows, 0}, {21.0 * rows, 21.0 * rows}, {0, 21.0 * rows}};
  std::vector<PolygonEarClipping::Loop> holes;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < rows; ++j) {
      PolygonEarClipping::Loop hole;
      for (int k = 48; k > 0; --k) {
        const double angle = 0.1 + 2 * std::numbers::pi * k / 48;
        hole.push_back(static_cast<std::uint32_t>(points.size()));
        points.push_back({10.5 + 21.0 * i + 4 * std::cos(angle), 10.5 + 21.0 * j + 4 * std::sin(angle)});
      }
      holes.push_back(hole);
    }
  }
  for (auto _ : state) {
    const auto triangles = PolygonEarClipping::triangulate(points, {0, 1, 2, 3}, holes);
    state.counters["triangles"] = triangles ? static_cast<double>(triangles->size()) : 0.0;
  }
  state.counters["corners"] = static_cast<double>(points.size());
}
BENCHMARK(DrilledFace)->Arg(10)->Arg(20)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
