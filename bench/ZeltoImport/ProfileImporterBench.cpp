// Whole imports of files at the size limit: 5 MiB that reach the 10,000-segment limit.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImporter.hpp"

namespace {

constexpr std::size_t fileSize = zelto::ImportLimits::maximumFileSize;

// Calls `corner(contour, k, sides)` for the 10,000 corners of 64 polygons on an 8 × 8 grid.
void forEachCorner(const std::function<void(int, int, int)>& corner) {
  for (int contour = 0; contour < 64; ++contour) {
    const int sides = contour < 16 ? 157 : 156;
    for (int k = 0; k < sides; ++k) {
      corner(contour, k, sides);
    }
  }
}

// A corner's coordinates in millimetres, written with 17 significant digits.
std::string cornerText(int contour, int k, int sides, const char* separator) {
  const double angle = 2 * std::numbers::pi * k / sides;
  char text[96];
  std::snprintf(text, sizeof text, "%.17g%s%.17g", 10.0 * (contour % 8) + 4 * std::cos(angle), separator,
                10.0 * (contour / 8) + 4 * std::sin(angle));
  return text;
}

// 10,000 LINE entities, each padded by a comment so that the file is just under 5 MiB.
std::string lineDrawing() {
  const std::size_t padding = fileSize / 10000 - 120;
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  forEachCorner([&](int contour, int k, int sides) {
    text += "0\nLINE\n8\n0\n999\n" + std::string(padding, 'x') + "\n10\n" + cornerText(contour, k, sides, "\n20\n") +
            "\n11\n" + cornerText(contour, (k + 1) % sides, sides, "\n21\n") + "\n";
  });
  return text + "0\nENDSEC\n0\nEOF\n";
}

// One path of 64 closed subpaths, 10,000 lines, padded with blanks between commands to 5 MiB.
std::string pathDrawing() {
  const std::size_t padding = fileSize / 10000 - 60;
  std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" viewBox="0 0 100 100"><path d=")";
  forEachCorner([&](int contour, int k, int sides) {
    text += (k == 0 ? "M" : "L") + cornerText(contour, k, sides, ",") + std::string(padding, ' ');
    if (k == sides - 1) {
      text += "Z";
    }
  });
  return text + "\"/></svg>\n";
}

void importEach(benchmark::State& state, const std::string& text) {
  if (text.size() > fileSize) {
    state.SkipWithError("the drawing exceeds the size limit");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelto::ProfileImporter::read(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ImportDxfOfTenThousandLines(benchmark::State& state) { importEach(state, lineDrawing()); }
BENCHMARK(BM_ImportDxfOfTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_ImportSvgPathOfTenThousandLines(benchmark::State& state) { importEach(state, pathDrawing()); }
BENCHMARK(BM_ImportSvgPathOfTenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
