// Patterns and lettering: a 10 × 10 grid of cylinders united in one batch, and a 20-character
// label engraved into a plate (with the raised letters alone for comparison).

#include <benchmark/benchmark.h>

#include "ZeltoGeometry/Solid.hpp"

namespace {

using namespace zelto;

void gridPatternOfCylinders(benchmark::State& state) {
  const Solid cylinder = Solid::cylinder(Millimeters(2.0), Millimeters(5.0), Tessellation::standard);
  for (auto _ : state) {
    const Solid grid = cylinder.gridPattern(10, 10, Millimeters(6.0), Millimeters(6.0));
    benchmark::DoNotOptimize(grid.volume());
  }
}
BENCHMARK(gridPatternOfCylinders)->Unit(benchmark::kMillisecond);

void engravedLabel(benchmark::State& state) {
  const Solid plate = Solid::box(Millimeters(120.0), Millimeters(20.0), Millimeters(3.0));
  for (auto _ : state) {
    const Solid label =
        plate.addingText("ZELTO-BIN 0123456789", TextStyle::engraved, Point2D{0.0, 0.0}, Millimeters(8.0),
                         Millimeters(0.6), Degrees(0.0), "Helvetica-Bold", Tessellation::standard);
    benchmark::DoNotOptimize(label.volume());
  }
}
BENCHMARK(engravedLabel)->Unit(benchmark::kMillisecond);

void raisedLetters(benchmark::State& state) {
  for (auto _ : state) {
    const Solid letters = Solid::text("ZELTO-BIN 0123456789", "Helvetica-Bold", Millimeters(8.0), Millimeters(1.0),
                                      Tessellation::standard);
    benchmark::DoNotOptimize(letters.volume());
  }
}
BENCHMARK(raisedLetters)->Unit(benchmark::kMillisecond);

}  // namespace
