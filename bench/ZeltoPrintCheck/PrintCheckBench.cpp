// The print check as the application runs it after every regeneration, on one thread, with the
// split of its time (topology, tree or short-ray grid, thickness rays, ceilings, overhangs, islands and
// contact, resting face) and the memory it holds at its peak; every template's default part; and the span of a
// finely cut bridge with and without the segment tree.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "../../tests/ZeltoPrintCheck/Support/TestMeshes.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"
#include "ZeltoPrintCheck/RayCaster.hpp"
#include "ZeltoPrintCheck/SegmentIndex.hpp"
#include "ZeltoPrintCheck/ShortRayGrid.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"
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

// Over-aligned blocks too: the casting tree's branches and the huge-page arrays come from these.
void* operator new(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  void* block = std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  noteAllocation(block);
  return block;
}

void operator delete(void* block, std::align_val_t) noexcept { operator delete(block); }

void operator delete(void* block, std::size_t, std::align_val_t) noexcept { operator delete(block); }

namespace {

using zelto::Checker;
using zelto::GridfinityBin;
using zelto::Mesh;
using zelto::MeshTopology;
using zelto::PrintCheck;
using zelto::PrintCheckThresholds;
using zelto::PrintProfile;
using zelto::RayCaster;
using zelto::SegmentIndex;
using zelto::ShortRayGrid;
using zelto::SlicingAssumptions;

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
  static const Mesh mesh = zelto::testing::latitudeSphere(20, 201, 250);  // 100 000 triangles
  return mesh;
}

const Mesh& sphere1M() {
  static const Mesh mesh = zelto::testing::latitudeSphere(20, 1001, 500);  // 1 000 000 triangles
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

// The grid that the thickness check casts its short rays through, where the mesh suits one (made here
// for the reach; the check asks for its longest ray, a hair shorter, which gives the same cells
// within a percent). Nothing is made for a mesh the tree serves sooner.
void shortRayGrid(benchmark::State& state, const Mesh& (*mesh)()) {
  const Checker checker{MeshTopology(mesh()), PrintProfile::standard(), PrintCheckThresholds::standard()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(ShortRayGrid::make(checker.topology, checker.rayReach()));
  }
}

// The grid or the tree, and one ray per triangle, with the findings made from them.
void thickness(benchmark::State& state, const Mesh& (*mesh)()) {
  const Checker checker{MeshTopology(mesh()), PrintProfile::standard(), PrintCheckThresholds::standard()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(checker.thicknessFindings());
  }
}

void ceilings(benchmark::State& state, const Mesh& (*mesh)()) {
  const Checker checker{MeshTopology(mesh()), PrintProfile::standard(), PrintCheckThresholds::standard()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(checker.ceilings());
  }
}

void overhangs(benchmark::State& state, const Mesh& (*mesh)()) {
  const Checker checker{MeshTopology(mesh()), PrintProfile::standard(), PrintCheckThresholds::standard()};
  const std::vector<Checker::Ceiling> found = checker.ceilings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(checker.overhangFindings(found));
  }
}

void islandsAndContact(benchmark::State& state, const Mesh& (*mesh)()) {
  const Checker checker{MeshTopology(mesh()), PrintProfile::standard(), PrintCheckThresholds::standard()};
  for (auto _ : state) {
    benchmark::DoNotOptimize(checker.islandFinding());
    benchmark::DoNotOptimize(checker.smallContactFinding(checker.contactArea()));
  }
}

void orientation(benchmark::State& state, const Mesh& (*mesh)()) {
  const Checker checker{MeshTopology(mesh()), PrintProfile::standard(), PrintCheckThresholds::standard()};
  const std::vector<Checker::Ceiling> found = checker.ceilings();
  const double contact = checker.contactArea();
  for (auto _ : state) {
    benchmark::DoNotOptimize(checker.suggestedOrientation(found, contact));
  }
}

#define PRINT_CHECK_BENCHMARKS(part)                                               \
  BENCHMARK_CAPTURE(analyze, part, part)->Unit(benchmark::kMillisecond);           \
  BENCHMARK_CAPTURE(topology, part, part)->Unit(benchmark::kMillisecond);          \
  BENCHMARK_CAPTURE(tree, part, part)->Unit(benchmark::kMillisecond);              \
  BENCHMARK_CAPTURE(shortRayGrid, part, part)->Unit(benchmark::kMillisecond);      \
  BENCHMARK_CAPTURE(thickness, part, part)->Unit(benchmark::kMillisecond);         \
  BENCHMARK_CAPTURE(ceilings, part, part)->Unit(benchmark::kMillisecond);          \
  BENCHMARK_CAPTURE(overhangs, part, part)->Unit(benchmark::kMillisecond);         \
  BENCHMARK_CAPTURE(islandsAndContact, part, part)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(orientation, part, part)->Unit(benchmark::kMillisecond)

PRINT_CHECK_BENCHMARKS(defaultBin);
PRINT_CHECK_BENCHMARKS(sphere100k);
PRINT_CHECK_BENCHMARKS(largeBinWithMagnets);
PRINT_CHECK_BENCHMARKS(sphere1M);

// A 60 × 120 plate at z = 5 whose underside is cut into 100 × 100 rectangles (20 000 triangles),
// held by walls going down along its two long edges: one bridge of 60 mm.
const Mesh& bridgedPlate20k() {
  static const Mesh mesh = zelto::testing::finelyCutCeiling(60, 120, 100, true);
  return mesh;
}

BENCHMARK_CAPTURE(ceilings, bridgedPlate20k, bridgedPlate20k)->Unit(benchmark::kMillisecond);

// The nearest-edge distances of the span test on that plate: every sample against the tree, and
// against every supported edge in turn.
void spanDistances(benchmark::State& state, std::size_t leafSize) {
  const Mesh& mesh = bridgedPlate20k();
  std::vector<SegmentIndex::Segment> segments;
  const std::uint32_t cells = 100;
  for (const float x : {0.0F, 60.0F}) {
    for (std::uint32_t j = 0; j < cells; ++j) {
      segments.push_back({{x, 120.0 * j / cells}, {x, 120.0 * (j + 1) / cells}});
    }
  }
  std::vector<SegmentIndex::Point> samples;
  for (std::size_t t = 0; t < 2 * cells * cells; ++t) {
    const auto& triangle = mesh.triangles[t];
    const auto& a = mesh.vertices[triangle[0]];
    const auto& b = mesh.vertices[triangle[1]];
    const auto& c = mesh.vertices[triangle[2]];
    // The span test's seven samples: corners, edge midpoints, centroid.
    samples.push_back({a[0], a[1]});
    samples.push_back({b[0], b[1]});
    samples.push_back({c[0], c[1]});
    samples.push_back({(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0});
    samples.push_back({(b[0] + c[0]) / 2.0, (b[1] + c[1]) / 2.0});
    samples.push_back({(a[0] + c[0]) / 2.0, (a[1] + c[1]) / 2.0});
    samples.push_back({(a[0] + b[0] + c[0]) / 3.0, (a[1] + b[1] + c[1]) / 3.0});
  }
  const SegmentIndex index(segments, leafSize);
  for (auto _ : state) {
    double farthest = 0;
    for (const SegmentIndex::Point& sample : samples) {
      farthest = std::max(farthest, index.nearestDistance(sample, farthest));
    }
    benchmark::DoNotOptimize(farthest);
  }
}

BENCHMARK_CAPTURE(spanDistances, tree, SegmentIndex::defaultLeafSize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(spanDistances, bruteForce, std::size_t{1} << 30)->Unit(benchmark::kMillisecond);

// Every catalogue template's default part, built once, checked as a whole.
void analyzeTemplate(benchmark::State& state, std::size_t position) {
  const zelto::TemplateDescriptor& descriptor = zelto::TemplateRegistry::all().at(position);
  const Mesh part = descriptor.build(descriptor.schema().defaults(), PrintProfile::standard()).toMesh();
  for (auto _ : state) {
    benchmark::DoNotOptimize(PrintCheck::analyze(part, PrintProfile::standard(), PrintCheckThresholds::standard(),
                                                 SlicingAssumptions::standard()));
  }
  state.counters["triangles"] = static_cast<double>(part.triangles.size());
}

// The catalogue's positions, registered without building the registry before main.
constexpr std::size_t cataloguePositions = 61;

const bool templatesRegistered = [] {
  for (std::size_t position = 0; position < cataloguePositions; ++position) {
    benchmark::RegisterBenchmark(("analyzeTemplate/" + std::to_string(position)).c_str(), analyzeTemplate, position)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
