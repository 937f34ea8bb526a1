// Triangulation and extrusion of a large profile: one outline and 63 holes, 256 points each
// (64 contours, 16,384 points).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"

namespace {

struct Profile {
  std::vector<double> points;
  std::vector<std::int32_t> counts;
};

void addCircle(Profile& profile, double cx, double cy, double radius, bool clockwise) {
  constexpr int kPoints = 256;
  for (int i = 0; i < kPoints; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / kPoints * (clockwise ? -1.0 : 1.0);
    profile.points.push_back(cx + radius * std::cos(angle));
    profile.points.push_back(cy + radius * std::sin(angle));
  }
  profile.counts.push_back(kPoints);
}

const Profile& perforatedDisc() {
  static const Profile profile = [] {
    Profile p;
    addCircle(p, 0, 0, 200, false);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (row == 7 && column == 7) continue;
        addCircle(p, -105 + 30 * column, -105 + 30 * row, 8, true);
      }
    }
    return p;
  }();
  return profile;
}

void BM_TriangulateProfile(benchmark::State& state) {
  const Profile& profile = perforatedDisc();
  std::vector<std::int32_t> out(3 * 20000);
  for (auto _ : state) {
    const std::int32_t count = zelto::zb_triangulate(profile.points.data(), profile.counts.data(),
                                                     static_cast<std::int32_t>(profile.counts.size()), out.data(),
                                                     static_cast<std::int32_t>(out.size() / 3));
    if (count <= 0) state.SkipWithError("triangulation failed");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TriangulateProfile)->Unit(benchmark::kMillisecond);

void BM_ExtrudeProfile(benchmark::State& state) {
  const Profile& profile = perforatedDisc();
  const auto divisions = static_cast<std::int32_t>(state.range(0));
  const double twist = state.range(1) != 0 ? 45.0 : 0.0;
  for (auto _ : state) {
    zb_solid* solid =
        zelto::zb_extrude(profile.points.data(), profile.counts.data(),
                          static_cast<std::int32_t>(profile.counts.size()), divisions, 10.0, twist, 0.8, 0.8);
    if (solid == nullptr) state.SkipWithError("extrusion failed");
    benchmark::DoNotOptimize(solid);
    zelto::zb_release(solid);
  }
}
BENCHMARK(BM_ExtrudeProfile)->Args({0, 0})->Args({16, 1})->Unit(benchmark::kMillisecond);

}  // namespace
