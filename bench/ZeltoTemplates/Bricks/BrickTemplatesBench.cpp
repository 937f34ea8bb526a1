// The brick parts validated, built and meshed as the application does on every change of a
// parameter: each template's defaults, and the largest grids of the brick and the adapter.
//
// Measured in Release on cores 2-7 of a shared machine (load average about 15), standard profile:
//   brick 4 × 2 87 ms, box ×4 194 ms, pencil cup 163 ms, bookend ×2 581 ms, adapter 2×1 410 ms;
//   brick 16 × 16 (256 studs, 225 tubes) 8.2 s, adapter 8×8 (1681 studs, 64 feet) 63.5 s.
// Every stud costs a Boolean about 7 to 12 ms there however the studs are batched (one extruded
// profile or separate cylinders), so parts with many studs stay above the 80 ms editing debounce.

#include <benchmark/benchmark.h>

#include "ZeltoGeometry/Mesh.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Bricks/Brick.hpp"
#include "ZeltoTemplates/Bricks/BrickAdapter.hpp"
#include "ZeltoTemplates/Bricks/BrickBookend.hpp"
#include "ZeltoTemplates/Bricks/BrickBox.hpp"
#include "ZeltoTemplates/Bricks/BrickPencilCup.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace {

using zelto::Mesh;
using zelto::PrintProfile;
using zelto::Solid;

template <class T>
void buildAndMesh(benchmark::State& state, const typename T::Parameters& parameters) {
  std::size_t triangles = 0;
  for (auto _ : state) {
    const Solid part = zelto::build<T>(parameters, PrintProfile::standard());
    const Mesh mesh = part.toMesh();
    triangles = mesh.triangles.size();
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}

void defaultBrick(benchmark::State& state) { buildAndMesh<zelto::Brick>(state, zelto::Brick::examples().front()); }
BENCHMARK(defaultBrick)->Unit(benchmark::kMillisecond);

void defaultBrickBox(benchmark::State& state) {
  buildAndMesh<zelto::BrickBox>(state, zelto::BrickBox::examples().front());
}
BENCHMARK(defaultBrickBox)->Unit(benchmark::kMillisecond);

void defaultPencilCup(benchmark::State& state) {
  buildAndMesh<zelto::BrickPencilCup>(state, zelto::BrickPencilCup::examples().front());
}
BENCHMARK(defaultPencilCup)->Unit(benchmark::kMillisecond);

void defaultBookend(benchmark::State& state) {
  buildAndMesh<zelto::BrickBookend>(state, zelto::BrickBookend::examples().front());
}
BENCHMARK(defaultBookend)->Unit(benchmark::kMillisecond);

void defaultAdapter(benchmark::State& state) {
  buildAndMesh<zelto::BrickAdapter>(state, zelto::BrickAdapter::examples().front());
}
BENCHMARK(defaultAdapter)->Unit(benchmark::kMillisecond);

// 256 studs and 225 tubes.
void largestBrick(benchmark::State& state) {
  zelto::Brick::Parameters parameters = zelto::Brick::examples().front();
  parameters.studsX = 16;
  parameters.studsY = 16;
  buildAndMesh<zelto::Brick>(state, parameters);
}
BENCHMARK(largestBrick)->Unit(benchmark::kMillisecond);

// 64 feet and 41 × 41 studs.
void largestAdapter(benchmark::State& state) {
  zelto::BrickAdapter::Parameters parameters = zelto::BrickAdapter::examples().front();
  parameters.unitsX = 8;
  parameters.unitsY = 8;
  buildAndMesh<zelto::BrickAdapter>(state, parameters);
}
BENCHMARK(largestAdapter)->Unit(benchmark::kMillisecond);

}  // namespace
