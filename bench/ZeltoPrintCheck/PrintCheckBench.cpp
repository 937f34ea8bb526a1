// The print check as the application runs it after every regeneration, on one thread, with the
// split of its time (topology, tree, thickness rays) and the memory it holds at its peak.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"
#include "ZeltoPrintCheck/RayCaster.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

namespace {

// Live heap bytes and their high-water mark, kept by the replaced global allocation functions below.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocation(void* block) {
  if (block != nullptr) {
    const std::size_t live = liveBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  noteAllocation(block);
  return block;
}

void operator delete(void* block) noexcept {
  if (block != nullptr) {
    liveBytes -= malloc_usable_size(block);
    std::free(block);
  }
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace {

using zelto::Checker;
using zelto::GridfinityBin;
using zelto::Mesh;
using zelto::MeshTopology;
using zelto::PrintCheck;
using zelto::PrintCheckThresholds;
using zelto::PrintProfile;
using zelto::RayCaster;
using zelto::SlicingAssumptions;

// A closed latitude-longitude sphere of radius 20 mm with 2 × segments × (rings - 1) triangles.
Mesh sphere(std::uint32_t rings, std::uint32_t segments) {
  Mesh mesh;
  const double pi = 3.141592653589793;
  const float radius = 20;
  mesh.vertices.push_back({0, 0, -radius});
  for (std::uint32_t ring = 1; ring < rings; ++ring) {
    const double polar = pi * ring / rings;
    for (std::uint32_t segment = 0; segment < segments; ++segment) {
      const double azimuth = 2 * pi * segment / segments;
      mesh.vertices.push_back({static_cast<float>(radius * std::sin(polar) * std::cos(azimuth)),
                               static_cast<float>(radius * std::sin(polar) * std::sin(azimuth)),
                               static_cast<float>(-radius * std::cos(polar))});
    }
  }
  const auto top = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({0, 0, radius});
  const auto at = [segments](std::uint32_t ring, std::uint32_t segment) {
    return 1 + (ring - 1) * segments + segment % segments;
  };
  for (std::uint32_t segment = 0; segment < segments; ++segment) {
    mesh.triangles.push_back({0, at(1, segment + 1), at(1, segment)});
    mesh.triangles.push_back({top, at(rings - 1, segment), at(rings - 1, segment + 1)});
    for (std::uint32_t ring = 1; ring + 1 < rings; ++ring) {
      mesh.triangles.push_back({at(ring, segment), at(ring, segment + 1), at(ring + 1, segment + 1)});
      mesh.triangles.push_back({at(ring, segment), at(ring + 1, segment + 1), at(ring + 1, segment)});
    }
  }
  return mesh;
}

Mesh binMesh(const GridfinityBin::Parameters& parameters) {
  return zelto::build<GridfinityBin>(parameters, PrintProfile::standard()).toMesh();
}

const Mesh& defaultBin() {
  static const Mesh mesh = binMesh(GridfinityBin::examples().front());
  return mesh;
}

const Mesh& largeBinWithMagnets() {
  static const Mesh mesh = [] {
    GridfinityBin::Parameters parameters = GridfinityBin::examples().front();
    parameters.unitsX = 6;
    parameters.unitsY = 6;
    parameters.unitsZ = 6;
    parameters.magnetHoles = true;
    return binMesh(parameters);
  }();
  return mesh;
}

const Mesh& sphere100k() {
  static const Mesh mesh = sphere(201, 250);  // 100 000 triangles
  return mesh;
}

const Mesh& sphere1M() {
  static const Mesh mesh = sphere(1001, 500);  // 1 000 000 triangles
  return mesh;
}

void setCounters(benchmark::State& state, const Mesh& mesh, std::size_t peak) {
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
  state.counters["peakBytesPerTriangle"] =
      static_cast<double>(peak) / static_cast<double>(std::max<std::size_t>(1, mesh.triangles.size()));
}

void analyze(benchmark::State& state, const Mesh& (*mesh)()) {
  const Mesh& part = mesh();
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = liveBytes.load();
    peakBytes = before;
    benchmark::DoNotOptimize(PrintCheck::analyze(part, PrintProfile::standard(), PrintCheckThresholds::standard(),
                                                 SlicingAssumptions::standard()));
    peak = peakBytes.load() - before;
  }
  setCounters(state, part, peak);
}

void topology(benchmark::State& state, const Mesh& (*mesh)()) {
  const Mesh& part = mesh();
  for (auto _ : state) {
    benchmark::DoNotOptimize(MeshTopology(part));
  }
  state.counters["triangles"] = static_cast<double>(part.triangles.size());
}

void tree(benchmark::State& state, const Mesh& (*mesh)()) {
  const MeshTopology built(mesh());
  for (auto _ : state) {
    benchmark::DoNotOptimize(RayCaster(built));
  }
}

// The tree and one ray per triangle, with the findings made from them.
void thickness(benchmark::State& state, const Mesh& (*mesh)()) {
  const Checker checker{MeshTopology(mesh()), PrintProfile::standard(), PrintCheckThresholds::standard()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(checker.thicknessFindings());
  }
}

#define PRINT_CHECK_BENCHMARKS(part)                                      \
  BENCHMARK_CAPTURE(analyze, part, part)->Unit(benchmark::kMillisecond);  \
  BENCHMARK_CAPTURE(topology, part, part)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(tree, part, part)->Unit(benchmark::kMillisecond);     \
  BENCHMARK_CAPTURE(thickness, part, part)->Unit(benchmark::kMillisecond)

PRINT_CHECK_BENCHMARKS(defaultBin);
PRINT_CHECK_BENCHMARKS(sphere100k);
PRINT_CHECK_BENCHMARKS(largeBinWithMagnets);
PRINT_CHECK_BENCHMARKS(sphere1M);

}  // namespace
