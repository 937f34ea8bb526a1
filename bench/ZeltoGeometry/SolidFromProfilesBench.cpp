// Solids built from profiles: the twisted extrusion refined to the standard tolerance, the loft
// through a stack of sections stitched directly into a mesh, the drafted extrusion and the threaded
// rod.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ZeltoGeometry/LoftSection.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace {

using namespace zelto;

// A 40 mm square turned by a full turn over 30 mm.
void twistedSquare(benchmark::State& state) {
  const Profile2D square = Profile2D::rectangle(40, 40);
  for (auto _ : state) {
    const Solid solid = Solid::twistedExtrude(square, 30, 360, Tessellation::standard);
    benchmark::DoNotOptimize(solid.volume());
  }
}
BENCHMARK(twistedSquare)->Unit(benchmark::kMillisecond);

// A vase: a 20 mm circle (the standard count) through `range(0)` sections whose radius swells.
void loftedVase(benchmark::State& state) {
  const auto sections = static_cast<int>(state.range(0));
  std::vector<LoftSection> stack;
  for (int i = 0; i < sections; ++i) {
    const double radius = 20 + 5 * std::sin(i * 0.2);
    stack.push_back({Profile2D::circle(20, Tessellation::standard).scaled(radius / 20, radius / 20), i * 1.0});
  }
  for (auto _ : state) {
    const Solid solid = Solid::loft(stack);
    benchmark::DoNotOptimize(solid.volume());
  }
  state.counters["points"] = static_cast<double>(stack.size() * stack.front().profile.contours.front().size());
}
BENCHMARK(loftedVase)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A rounded block with a 3° draft.
void draftedBlock(benchmark::State& state) {
  const Profile2D block = Profile2D::roundedRectangle(80, 50, 6, Tessellation::standard);
  for (auto _ : state) {
    const Solid solid = Solid::draftedExtrude(block, 20, 3);
    benchmark::DoNotOptimize(solid.volume());
  }
}
BENCHMARK(draftedBlock)->Unit(benchmark::kMillisecond);

// An M3 rod of `range(0)` mm: 48 points, 48 sections per millimetre.
void m3Rod(benchmark::State& state) {
  const auto length = static_cast<double>(state.range(0));
  for (auto _ : state) {
    const Solid solid = Solid::threadedRod(3, 0.5, length, 0, Tessellation::standard);
    benchmark::DoNotOptimize(solid.volume());
  }
  state.counters["triangles"] =
      static_cast<double>(Solid::threadedRod(3, 0.5, length, 0, Tessellation::standard).triangleCount());
}
BENCHMARK(m3Rod)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
