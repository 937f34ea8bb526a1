// Binary STL of a large mesh, as an export of a finely meshed part.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "MeshFileBench.hpp"
#include "ZeltoExport/Meshes/STLWriter.hpp"

namespace {

// 1,000,000 triangles in millimetres and in inches.
void millionTriangles(benchmark::State& state) {
  const zelto::Mesh mesh = zelto::bench::wavySheet(708);  // 2 × 708² ≈ 1.0 million
  const auto unit = static_cast<zelto::LengthUnit>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelto::STLWriter::binaryData(mesh, unit));
  }
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
}
BENCHMARK(millionTriangles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The floor under the writer on this machine: a zeroed buffer of the file's size, whose fresh
// pages the kernel must supply on every run.
void bufferOfTheSameSize(benchmark::State& state) {
  const std::size_t size = 84 + 50 * std::size_t(2 * 708 * 708);
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes(size);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(bufferOfTheSameSize)->Unit(benchmark::kMillisecond);

}  // namespace
