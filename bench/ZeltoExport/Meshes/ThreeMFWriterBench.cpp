// 3MF packages of a large Gridfinity bin and of a million-triangle mesh, model text and deflation
// included, as the export sheet writes them.

#include <benchmark/benchmark.h>

#include <chrono>

#include "MeshFileBench.hpp"
#include "ZeltoExport/Meshes/ThreeMFWriter.hpp"
#include "ZeltoExport/Meshes/ZipArchive.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

namespace {

using namespace zelto;

const ThreeMFMetadata metadata{
    "Bac", std::nullopt, std::nullopt, std::chrono::system_clock::now(), "Zelto", {{"template", "gridfinity.bin"}}};

void package(benchmark::State& state, const Mesh& mesh) {
  const std::vector<ThreeMFObject> objects{{"Bac", mesh}};
  std::size_t size = 0;
  for (auto _ : state) {
    size = ThreeMFWriter::data(objects, metadata, LengthUnit::millimeters).size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
  state.counters["bytes"] = static_cast<double>(size);
}

// 6 × 6 cells, 6 units high, with compartments, scoop and label ledge.
void largeBin(benchmark::State& state) {
  GridfinityBin::Parameters parameters = GridfinityBin::examples().front();
  parameters.unitsX = 6;
  parameters.unitsY = 6;
  parameters.unitsZ = 6;
  package(state, build<GridfinityBin>(parameters, PrintProfile::standard()).toMesh());
}
BENCHMARK(largeBin)->Unit(benchmark::kMillisecond);

void millionTriangles(benchmark::State& state) { package(state, bench::wavySheet(708)); }
BENCHMARK(millionTriangles)->Unit(benchmark::kMillisecond);

// The model text alone and its deflation alone, which share the package's time.
void millionTrianglesModelText(benchmark::State& state) {
  const std::vector<ThreeMFObject> objects{{"Bac", bench::wavySheet(708)}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(ThreeMFWriter::modelXML(objects, metadata, LengthUnit::millimeters));
  }
}
BENCHMARK(millionTrianglesModelText)->Unit(benchmark::kMillisecond);

void millionTrianglesDeflate(benchmark::State& state) {
  const std::string text = ThreeMFWriter::modelXML({{"Bac", bench::wavySheet(708)}}, metadata, LengthUnit::millimeters);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::size_t size = 0;
  for (auto _ : state) {
    size = ZipArchive::deflated(bytes)->size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(text.size());
}
BENCHMARK(millionTrianglesDeflate)->Unit(benchmark::kMillisecond);

}  // namespace
