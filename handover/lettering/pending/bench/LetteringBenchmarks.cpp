#include <benchmark/benchmark.h>

#include "ZeltoGeometry/Solid.hpp"

namespace {

using namespace zelto;

// A 10 × 10 grid of cylinders united in one batch.
void gridPatternOfCylinders(benchmark::State& state) {
  const Solid cylinder = Solid::cylinder(Millimeters(2.0), Millimeters(5.0), Tessellation::standard);
  for (auto _ : state) {
    const Solid grid = cylinder.gridPattern(10, 10, Millimeters(6.0), Millimeters(6.0));
    benchmark::DoNotOptimize(grid.volume());
  }
}
BENCHMARK(gridPatternOfCylinders)->Unit(benchmark::kMillisecond);

// A 20-character label engraved into the top of a plate.
void engravedLabel(benchmark::State& state) {
  const Solid plate = Solid::box(Millimeters(120.0), Millimeters(20.0), Millimeters(3.0));
  for (auto _ : state) {
    const Solid label = plate.addingText("ZELTO-BIN 0123456789", TextStyle::engraved, Point2D{0.0, 0.0},
                                         Millimeters(8.0), Millimeters(0.6), Degrees(0.0), "Helvetica-Bold",
                                         Tessellation::standard);
    benchmark::DoNotOptimize(label.volume());
  }
}
BENCHMARK(engravedLabel)->Unit(benchmark::kMillisecond);

// The same label as raised letters alone.
void textSolid(benchmark::State& state) {
  for (auto _ : state) {
    const Solid text = Solid::text("ZELTO-BIN 0123456789", "Helvetica-Bold", Millimeters(8.0), Millimeters(1.0),
                                   Tessellation::standard);
    benchmark::DoNotOptimize(text.volume());
  }
}
BENCHMARK(textSolid)->Unit(benchmark::kMillisecond);

}  // namespace
