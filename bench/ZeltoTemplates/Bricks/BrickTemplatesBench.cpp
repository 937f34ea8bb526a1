// The brick parts validated, built and meshed as the application does on every change of a
// parameter: each template's defaults, and the largest grids of the brick and the adapter.
//
// Measured in Release on one core (taskset -c 3) of a shared machine, CPU time, standard profile:
//   brick 4 × 2 8 ms, box ×4 10.5 ms, pencil cup 7.8 ms, bookend ×2 30 ms, adapter 2×1 91 ms;
//   brick 16 × 16 (256 studs, 225 tubes) 1.2 s, adapter 8×8 (1681 studs, 64 feet) 7.1 s.
// The bricks, the box, the cup and the bookend are drawn face by face with their studs standing on
// their tops; the adapter's plate and studs too, but its union with the Gridfinity feet, whose tops
// lie on the plate's bottom face, keeps it above the 80 ms editing debounce.

#include <benchmark/benchmark.h>

#include "../Support/TemplateBench.hpp"

#include "ZeltoTemplates/Bricks/Brick.hpp"
#include "ZeltoTemplates/Bricks/BrickAdapter.hpp"
#include "ZeltoTemplates/Bricks/BrickBookend.hpp"
#include "ZeltoTemplates/Bricks/BrickBox.hpp"
#include "ZeltoTemplates/Bricks/BrickPencilCup.hpp"

namespace {

using namespace zelto;

// Validated, built and meshed as the application regenerates a part after an edit.
template <class T>
void buildAndMesh(benchmark::State& state, const typename T::Parameters& parameters) {
  bench::validateBuildAndMesh<T>(state, parameters);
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
