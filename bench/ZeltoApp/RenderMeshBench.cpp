#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

#include "ZeltoApp/Core/RenderMesh.hpp"

namespace zelto::renderMeshBench {

// A closed grid-like surface of `triangles` triangles: enough distinct positions and normals to
// make every face normal a real computation.
Mesh wavySheet(std::size_t triangles) {
  const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(triangles) / 2.0)));
  Mesh mesh;
  mesh.vertices.reserve((side + 1) * (side + 1));
  for (std::size_t j = 0; j <= side; ++j)
    for (std::size_t i = 0; i <= side; ++i)
      mesh.vertices.push_back(
          {static_cast<float>(i), static_cast<float>(j), std::sin(0.1f * static_cast<float>(i + j))});
  mesh.triangles.reserve(triangles);
  for (std::size_t j = 0; j < side && mesh.triangles.size() < triangles; ++j)
    for (std::size_t i = 0; i < side && mesh.triangles.size() < triangles; ++i) {
      const auto a = static_cast<std::uint32_t>(j * (side + 1) + i);
      const auto b = a + 1;
      const auto c = static_cast<std::uint32_t>(a + side + 1);
      mesh.triangles.push_back({a, b, c + 1});
      if (mesh.triangles.size() < triangles) mesh.triangles.push_back({a, c + 1, c});
    }
  return mesh;
}

// The calling thread's page faults and CPU seconds in user and kernel mode so far.
struct ThreadUsage {
  double faults, user, system;
  static ThreadUsage now() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return {static_cast<double>(usage.ru_minflt + usage.ru_majflt), seconds(usage.ru_utime), seconds(usage.ru_stime)};
  }
};

void renderMesh(benchmark::State& state) {
  const Mesh mesh = wavySheet(static_cast<std::size_t>(state.range(0)));
  const ThreadUsage before = ThreadUsage::now();
  for (auto _ : state) {
    RenderMesh render(mesh);
    benchmark::DoNotOptimize(render.positions.data());
  }
  const ThreadUsage after = ThreadUsage::now();
  // Fresh memory is part of the work: each new mesh's pages are faulted in and cleared by the
  // kernel, which the split between user and kernel time shows.
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["faultsPerIteration"] = (after.faults - before.faults) / iterations;
  state.counters["userMs"] = 1e3 * (after.user - before.user) / iterations;
  state.counters["kernelMs"] = 1e3 * (after.system - before.system) / iterations;
  const RenderMesh render(mesh);
  // Positions, normals and indices: 3 × 12 + 3 × 12 + 3 × 4 = 84 bytes per triangle.
  const std::size_t bytes = render.positions.capacity() * sizeof(render.positions[0]) +
                            render.normals.capacity() * sizeof(render.normals[0]) +
                            render.indices.capacity() * sizeof(render.indices[0]);
  state.counters["bytesPerTriangle"] = static_cast<double>(bytes) / static_cast<double>(mesh.triangles.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(renderMesh)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void bedDecorations(benchmark::State& state) {
  for (auto _ : state) {
    RenderMesh grid = RenderMesh::gridLines(10, {-175, -175}, {175, 175}, 0.4);
    RenderMesh frame = RenderMesh::frame({-175, -175}, {175, 175}, 2);
    benchmark::DoNotOptimize(grid.positions.data());
    benchmark::DoNotOptimize(frame.positions.data());
  }
}
BENCHMARK(bedDecorations)->Unit(benchmark::kMicrosecond);

}  // namespace zelto::renderMeshBench
