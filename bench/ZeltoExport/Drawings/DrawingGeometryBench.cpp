// The geometry of one drawing: edge projection into the front and top views, and the part's
// measures, for Gridfinity bins.

#include <benchmark/benchmark.h>

#include "DrawingBins.hpp"

#include "ZeltoExport/Drawings/EdgeProjector.hpp"
#include "ZeltoExport/Drawings/PartMeasures.hpp"
#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"

namespace {

using namespace zelto;

using benchmarks::defaultBin;
using benchmarks::largeBin;

// One projector per part, then both views, as a drawing makes them.
void projectViews(benchmark::State& state, const GridfinityBin::Parameters& parameters) {
  const Mesh mesh = build<GridfinityBin>(parameters, PrintProfile::standard()).toMesh();
  std::size_t lines = 0;
  for (auto _ : state) {
    const EdgeProjector projector(ProjectionMesh(mesh), 25);
    const ProjectedView front = projector.project(ProjectionFrame::front(), 0.05);
    const ProjectedView top = projector.project(ProjectionFrame::top(), 0.05);
    lines = front.visible.size() + front.hidden.size() + top.visible.size() + top.hidden.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
  state.counters["polylines"] = static_cast<double>(lines);
}

void frontAndTopOfTheDefaultBin(benchmark::State& state) { projectViews(state, defaultBin()); }
BENCHMARK(frontAndTopOfTheDefaultBin)->Unit(benchmark::kMillisecond);

void frontAndTopOfA6x6x6Bin(benchmark::State& state) { projectViews(state, largeBin()); }
BENCHMARK(frontAndTopOfA6x6x6Bin)->Unit(benchmark::kMillisecond);

void measuresOfA6x6x6Bin(benchmark::State& state) {
  const Solid bin = build<GridfinityBin>(largeBin(), PrintProfile::standard());
  const Mesh mesh = bin.toMesh();
  const BoundingBox box = *mesh.boundingBox();
  const double cut = (box.min.z.value + box.max.z.value) / 2;
  const auto contours = bin.section(cut).contours;
  for (auto _ : state) {
    const PartMeasures measures = PartMeasures::measure(mesh, contours, cut);
    benchmark::DoNotOptimize(measures.isContainer);
  }
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
}
BENCHMARK(measuresOfA6x6x6Bin)->Unit(benchmark::kMillisecond);

}  // namespace
