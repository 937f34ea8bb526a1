// Structural bars, bent sheets and sweeps: outlines built and extruded or stitched directly.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/StructuralSection.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace {

using zelto::Profile2D;
using zelto::Solid;
using zelto::StructuralSection;
using zelto::Tessellation;
using zelto::Vector3D;

void iBeamBar(benchmark::State& state) {
  const StructuralSection section = StructuralSection::iBeam(40, 60, 4, 3);
  for (auto _ : state) {
    Solid bar = Solid::structuralBar(section, 500);
    benchmark::DoNotOptimize(bar);
  }
}
BENCHMARK(iBeamBar)->Unit(benchmark::kMicrosecond);

void squareTubeBar(benchmark::State& state) {
  const StructuralSection section = StructuralSection::squareTube(25, 2);
  for (auto _ : state) {
    Solid bar = Solid::structuralBar(section, 500);
    benchmark::DoNotOptimize(bar);
  }
}
BENCHMARK(squareTubeBar)->Unit(benchmark::kMicrosecond);

// A 90° bend at the fine tolerance: the bend gets its share of up to 1024 segments.
void bentSheetFine(benchmark::State& state) {
  for (auto _ : state) {
    Solid sheet = Solid::bentSheet(2, 40, 30, 30, 90, 3, Tessellation::fine);
    benchmark::DoNotOptimize(sheet);
  }
  state.counters["triangles"] =
      static_cast<double>(Solid::bentSheet(2, 40, 30, 30, 90, 3, Tessellation::fine).triangleCount());
}
BENCHMARK(bentSheetFine)->Unit(benchmark::kMicrosecond);

// A 64-point circle along a coil of `state.range(0)` points: the cost grows with points × rings.
void sweepAlongCoil(benchmark::State& state) {
  const Profile2D circle = Profile2D::circle(1, Tessellation::segments(64));
  std::vector<Vector3D> path;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const double angle = 0.1 * i;
    path.push_back(Vector3D{20 * std::cos(angle), 20 * std::sin(angle), 0.2 * i});
  }
  for (auto _ : state) {
    Solid coil = Solid::sweep(circle, path);
    benchmark::DoNotOptimize(coil);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(sweepAlongCoil)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
