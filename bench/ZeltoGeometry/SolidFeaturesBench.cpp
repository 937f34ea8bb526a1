// Features cut into parts and edge treatments, at the sizes templates use them.

#include <benchmark/benchmark.h>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace {

using zelto::Profile2D;
using zelto::Solid;
using zelto::SolidFace;
using zelto::Tessellation;

// A 120 × 100 × 6 mounting plate with a 5 × 4 grid of countersunk M4 holes, drilled one by one.
Solid countersunkPlate() {
  Solid plate = Solid::box(120, 100, 6);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 4; ++j) {
      plate = plate.drillingCountersunkHole({-48.0 + 24.0 * i, -36.0 + 24.0 * j}, 4.5, 9, 90, Tessellation::standard);
    }
  }
  return plate;
}

void countersunkPlateOf20Holes(benchmark::State& state) {
  for (auto _ : state) {
    Solid plate = countersunkPlate();
    benchmark::DoNotOptimize(plate.triangleCount());
  }
  state.counters["triangles"] = static_cast<double>(countersunkPlate().triangleCount());
}
BENCHMARK(countersunkPlateOf20Holes)->Unit(benchmark::kMillisecond);

// A 60 × 40 × 30 box with 5 mm corner radii whose top edges get a 3 mm fillet.
void filletedRoundedBox(benchmark::State& state) {
  const Solid box = Solid::extrude(Profile2D::roundedRectangle(60, 40, 5, Tessellation::standard), 30);
  for (auto _ : state) {
    Solid filleted = box.filleting(SolidFace::top, 3, Tessellation::standard);
    benchmark::DoNotOptimize(filleted.triangleCount());
  }
  state.counters["triangles"] =
      static_cast<double>(box.filleting(SolidFace::top, 3, Tessellation::standard).triangleCount());
}
BENCHMARK(filletedRoundedBox)->Unit(benchmark::kMillisecond);

}  // namespace
