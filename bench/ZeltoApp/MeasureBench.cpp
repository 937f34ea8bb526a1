// The measure tool's costs: the snapper built once per shown model (on the thread pool), one click
// snapped on the main thread, and one paint of the orientation triad.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <QApplication>
#include <QImage>

#include "../../tests/ZeltoApp/Support/MeasureMeshes.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSnapper.hpp"
#include "ZeltoApp/Viewport/OrientationTriad.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"
#include "ZeltoGeometry/Mesh.hpp"

namespace zelto::measureBench {

// Heap bytes held through operator new, now and at most since the last reset.
std::atomic<std::int64_t> heldBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void noteAllocation(std::int64_t bytes) {
  const std::int64_t held = heldBytes.fetch_add(bytes) + bytes;
  std::int64_t peak = peakBytes.load();
  while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
  }
}

}  // namespace zelto::measureBench

// Every block carries its size in front, so that deletes without one are counted too.
void* operator new(std::size_t size) {
  constexpr std::size_t header = alignof(std::max_align_t);
  auto* block = static_cast<unsigned char*>(std::malloc(size + header));
  if (!block) {
    throw std::bad_alloc();
  }
  *reinterpret_cast<std::size_t*>(block) = size;
  zelto::measureBench::noteAllocation(static_cast<std::int64_t>(size));
  return block + header;
}
void operator delete(void* pointer) noexcept {
  if (!pointer) {
    return;
  }
  constexpr std::size_t header = alignof(std::max_align_t);
  auto* block = static_cast<unsigned char*>(pointer) - header;
  zelto::measureBench::heldBytes.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)));
  std::free(block);
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace zelto::measureBench {

// A sheet of `tiles` × `tiles` separate plates, each 10 mm square with a 32-facet hole: every tile
// has two hole rims and a sharp outline, so every step of the build has work to do.
Mesh perforatedTiles(int tiles) {
  constexpr int facets = 32;
  constexpr float radius = 3;
  constexpr float half = 5;
  constexpr float thickness = 2;
  Mesh mesh;
  mesh.vertices.reserve(static_cast<std::size_t>(tiles) * tiles * 4 * facets);
  mesh.triangles.reserve(static_cast<std::size_t>(tiles) * tiles * 8 * facets);
  for (int row = 0; row < tiles; ++row) {
    for (int column = 0; column < tiles; ++column) {
      measureMeshes::addPlateWithHole(mesh, facets, radius, half, thickness, column * 12.0, row * 12.0);
    }
  }
  return mesh;
}

// 64 × 64 tiles: 1 048 576 triangles, 524 288 vertices.
const Mesh& millionTriangles() {
  static const Mesh mesh = perforatedTiles(64);
  return mesh;
}

void snapperBuild(benchmark::State& state) {
  const Mesh& mesh = millionTriangles();
  std::int64_t buildPeak = 0;
  for (auto _ : state) {
    peakBytes = heldBytes.load();
    const std::int64_t before = heldBytes.load();
    const MeasureSnapper snapper(mesh);
    benchmark::DoNotOptimize(snapper.circles().data());
    buildPeak = std::max(buildPeak, peakBytes.load() - before);
    state.counters["circles"] = static_cast<double>(snapper.circles().size());
    state.counters["midpoints"] = static_cast<double>(snapper.midpoints().size());
  }
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
  state.counters["buildPeakMB"] = static_cast<double>(buildPeak) / (1024.0 * 1024.0);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["processPeakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(snapperBuild)->Unit(benchmark::kMillisecond)->MinTime(3);

void snapOneClick(benchmark::State& state) {
  static const MeasureSnapper snapper(millionTriangles());
  // Clicks spread over the sheet, on a plate's top face between its hole and its outline.
  std::uint64_t click = 0;
  for (auto _ : state) {
    const double x = static_cast<double>(click % 64) * 12 + 4.1;
    const double y = static_cast<double>((click / 64) % 64) * 12 + 0.3;
    ++click;
    benchmark::DoNotOptimize(snapper.snap({x, y, 2}, {0, 0, 1}, 0.5));
  }
  state.counters["vertices"] = static_cast<double>(snapper.vertices().size());
  state.counters["midpoints"] = static_cast<double>(snapper.midpoints().size());
  state.counters["circles"] = static_cast<double>(snapper.circles().size());
}
BENCHMARK(snapOneClick)->Unit(benchmark::kMillisecond);

QApplication& application() {
  static int argc = 1;
  static char name[] = "MeasureBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void triadPaint(benchmark::State& state) {
  application();
  ViewportOrientation orientation;
  OrientationTriad triad(orientation);
  QImage image(triad.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    triad.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(triadPaint)->Unit(benchmark::kMicrosecond);

}  // namespace zelto::measureBench
