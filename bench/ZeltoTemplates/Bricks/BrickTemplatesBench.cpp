// The brick parts validated, built and meshed as the application does on every change of a
// parameter: each template's defaults, and the largest grids of the brick and the adapter.
//
// Measured in Release on one core (taskset -c 3) of a shared machine (load average 15 to 19, wall
// time 2 to 6 times the CPU time), CPU time, standard profile:
//   brick 4 × 2 7.6 ms, box ×4 9.9 ms, pencil cup 8.3 ms, bookend ×2 25 ms, adapter 2×1 29 ms;
//   brick 16 × 16 (256 studs, 225 tubes) 1.2 s, adapter 8×8 (1681 studs, 64 feet) 3.4 s.
// Every part is drawn face by face, its studs standing on its top faces; the only Booleans left are
// the optional bottom bevel and the adapter's magnet holes.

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
