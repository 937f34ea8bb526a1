// Profile operations over many points: the crossing test, the winding normalisation, the offset
// that runs both, and the validation of a long zig-zag outline.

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
BENCHMARK(isSimple)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);

// A band 0.5 wide zig-zagging between x = 0 and x = 100 with `points` points in all: every edge
// spans nearly the whole width. Should stay within 50 ms at 20,000 points.
Profile2D zigZagBand(std::int64_t points) {
  Profile2D::Contour left;
  Profile2D::Contour right;
  for (std::int64_t i = 0; i < points / 2; ++i) {
    const double x = static_cast<double>(i % 2) * 100.0;
    left.push_back({Millimeters{x}, Millimeters{static_cast<double>(i)}});
    right.push_back({Millimeters{x + 0.5}, Millimeters{static_cast<double>(i)}});
  }
  // Up the right side and down the left one: counter-clockwise.
  right.insert(right.end(), left.rbegin(), left.rend());
  return Profile2D(right);
}

void zigZagValidation(benchmark::State& state) {
  const Profile2D profile = zigZagBand(state.range(0));
  for (auto _ : state) {
    profile.validateShape();
  }
}
BENCHMARK(zigZagValidation)->Arg(20000)->Unit(benchmark::kMillisecond);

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
