// Patterns and lettering: a 10 × 10 grid of cylinders united in one batch, and a 20-character
// label engraved into a plate (with the raised letters alone for comparison), and a long line in a
// script the installed faces may not draw.

#include <benchmark/benchmark.h>

#include <string>

#include "ZeltoGeometry/GeometryError.hpp"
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

// A line of 1,300 distinct CJK characters (3,900 bytes), which no installed face may draw: each
// one asks for a fallback face once. A text without ink is refused, which ends the work.
void lineOfDistinctCjkCharacters(benchmark::State& state) {
  std::string line;
  for (char32_t codePoint = 0x4E00; codePoint < 0x4E00 + 1300; ++codePoint) {
    line += static_cast<char>(0xE0 | (codePoint >> 12));
    line += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    line += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(
          Solid::text(line, "Helvetica-Bold", Millimeters(8.0), Millimeters(1.0), Tessellation::standard).volume());
    } catch (const GeometryError&) {
    }
  }
}
BENCHMARK(lineOfDistinctCjkCharacters)->Unit(benchmark::kMillisecond);

}  // namespace
