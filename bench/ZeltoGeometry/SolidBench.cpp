// Building, hulling and exporting solids through the mesh adapter.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace {

using zelto::ManifoldHandle;
using zelto::Solid;
using zelto::Vector3D;

Solid sphere(double radius, std::int32_t segments) {
  return Solid(std::make_shared<const ManifoldHandle>(zelto::zb_sphere(radius, segments)));
}

void sphereOf256Segments(benchmark::State& state) {
  for (auto _ : state) {
    Solid s = sphere(10, 256);
    benchmark::DoNotOptimize(s);
  }
  state.counters["triangles"] = static_cast<double>(sphere(10, 256).triangleCount());
}
BENCHMARK(sphereOf256Segments)->Unit(benchmark::kMillisecond);

// Points on a sphere: every one of them is a vertex of the hull, the hardest case.
void hullOf10000Points(benchmark::State& state) {
  std::mt19937 random(42);
  std::normal_distribution<double> gauss;
  std::vector<Vector3D> points;
  for (int i = 0; i < 10000; ++i) {
    const double x = gauss(random), y = gauss(random), z = gauss(random);
    const double length = std::sqrt(x * x + y * y + z * z);
    points.push_back(Vector3D{50 * x / length, 50 * y / length, 50 * z / length});
  }
  for (auto _ : state) {
    Solid hull = Solid::hull(points);
    benchmark::DoNotOptimize(hull);
  }
}
BENCHMARK(hullOf10000Points)->Unit(benchmark::kMillisecond);

void toMeshOf100kTriangles(benchmark::State& state) {
  const Solid s = sphere(10, 320);  // 101,760 triangles
  for (auto _ : state) {
    zelto::Mesh mesh = s.toMesh();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["triangles"] = static_cast<double>(s.triangleCount());
}
BENCHMARK(toMeshOf100kTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
