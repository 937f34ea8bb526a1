// Profile operations whose cost grows with the square of the point count: the crossing test,
// the winding normalisation and the offset that runs both.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "ZeltoGeometry/Profile2D.hpp"

namespace {

using zelto::Degrees;
using zelto::Millimeters;
using zelto::Profile2D;

// An outline of `points` points with a hole of as many.
Profile2D ring(std::int64_t points) {
  return Profile2D::regularPolygon(points, Millimeters{50}, Degrees{0})
      .addingHoles({Profile2D::regularPolygon(points, Millimeters{40}, Degrees{0})});
}

void isSimple(benchmark::State& state) {
  const Profile2D profile = ring(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(profile.isSimple());
  }
}
BENCHMARK(isSimple)->Arg(64)->Arg(256)->Arg(1024);

void normalizedWinding(benchmark::State& state) {
  const Profile2D profile = ring(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(profile.normalizedWinding());
  }
}
BENCHMARK(normalizedWinding)->Arg(64)->Arg(256)->Arg(1024);

void offset(benchmark::State& state) {
  const Profile2D profile = ring(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(profile.offset(Millimeters{1}));
  }
}
BENCHMARK(offset)->Arg(64)->Arg(256)->Arg(1024);

}  // namespace
