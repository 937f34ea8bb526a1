// Speed of the mesh adapter's Booleans on typical workloads. Each iteration builds the Boolean
// from ready primitives and reads one measure, which forces the evaluation.

#include <benchmark/benchmark.h>

#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"

namespace {

using namespace zelto;

struct Solids {
  std::vector<zb_solid*> items;
  ~Solids() {
    for (zb_solid* s : items) zb_release(s);
  }
  zb_solid* keep(zb_solid* s) {
    items.push_back(s);
    return s;
  }
};

void SphereUnion(benchmark::State& state) {
  Solids solids;
  zb_solid* a = solids.keep(zb_sphere(10, 128));
  zb_solid* b = solids.keep(zb_translate(solids.keep(zb_sphere(10, 128)), 5, 3, 2));
  for (auto _ : state) {
    zb_solid* result = zb_boolean(a, b, zbAdd);
    benchmark::DoNotOptimize(zb_volume(result));
    zb_release(result);
  }
}
BENCHMARK(SphereUnion)->Unit(benchmark::kMillisecond);

// A plate of n × n holes of 8 mm on a 21 mm pitch, subtracted in one batch or one at a time.
void DrilledPlate(benchmark::State& state, int n, bool oneAtATime) {
  Solids solids;
  zb_solid* plate = solids.keep(zb_cube(21.0 * n, 21.0 * n, 3, false));
  zb_solid* hole = solids.keep(zb_cylinder(5, 4, 4, 48, false));
  std::vector<const zb_solid*> list{plate};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) list.push_back(solids.keep(zb_translate(hole, 10.5 + 21.0 * i, 10.5 + 21.0 * j, -1)));
  }
  for (auto _ : state) {
    zb_solid* result = nullptr;
    if (oneAtATime) {
      result = zb_boolean(list[0], list[1], zbSubtract);
      for (std::size_t k = 2; k < list.size(); ++k) {
        zb_solid* next = zb_boolean(result, list[k], zbSubtract);
        zb_release(result);
        result = next;
      }
    } else {
      result = zb_batch_boolean(list.data(), static_cast<std::int32_t>(list.size()), zbSubtract);
    }
    zb_mesh* mesh = zb_mesh_create(result);
    benchmark::DoNotOptimize(zb_mesh_triangle_count(mesh));
    zb_mesh_release(mesh);
    zb_release(result);
  }
}
BENCHMARK_CAPTURE(DrilledPlate, Grid10Batch, 10, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrilledPlate, Grid20Batch, 20, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrilledPlate, Grid10OneAtATime, 10, true)->Unit(benchmark::kMillisecond);

// A 4 × 4 union of 42 × 42 × 5 rounded squares (hull of four corner cylinders) on a 41.5 mm pitch.
void RoundedFeet(benchmark::State& state) {
  Solids solids;
  std::vector<const zb_solid*> corners;
  for (double x : {4.0, 38.0}) {
    for (double y : {4.0, 38.0})
      corners.push_back(solids.keep(zb_translate(solids.keep(zb_cylinder(5, 4, 4, 32, false)), x, y, 0)));
  }
  zb_solid* foot = solids.keep(zb_batch_hull(corners.data(), 4));
  std::vector<const zb_solid*> feet;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) feet.push_back(solids.keep(zb_translate(foot, 41.5 * i, 41.5 * j, 0)));
  }
  for (auto _ : state) {
    zb_solid* result = zb_batch_boolean(feet.data(), static_cast<std::int32_t>(feet.size()), zbAdd);
    benchmark::DoNotOptimize(zb_volume(result));
    zb_release(result);
  }
}
BENCHMARK(RoundedFeet)->Unit(benchmark::kMillisecond);

}  // namespace
