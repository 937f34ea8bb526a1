// Whole imports of files at the size limit: 5 MiB that reach the 10,000-segment limit, and 5 MiB
// files refused for what they hold.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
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

// LINE entities without padding up to just under 5 MiB: far more than the entity limit allows.
std::string crowdedLineDrawing() {
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  const std::string end = "0\nENDSEC\n0\nEOF\n";
  for (int k = 0;; ++k) {
    const std::string line = "0\nLINE\n8\n0\n10\n" + std::to_string(k % 500) + ".25\n20\n" + std::to_string(k / 500) +
                             ".5\n11\n" + std::to_string(k % 500 + 1) + ".25\n21\n" + std::to_string(k / 500) + ".5\n";
    if (text.size() + line.size() + end.size() > fileSize) {
      break;
    }
    text += line;
  }
  return text + end;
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

// Nine levels of entities each naming the one below ten times: 10^9 copies of a path once expanded.
std::string billionLaughs() {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY l0 \"M0 0 L1 0 \">\n";
  for (int level = 1; level <= 9; ++level) {
    text += "<!ENTITY l" + std::to_string(level) + " \"";
    for (int k = 0; k < 10; ++k) {
      text += "&l" + std::to_string(level - 1) + ";";
    }
    text += "\">\n";
  }
  return text + "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"&l9;\"/></svg>\n";
}

// Unclosed groups nested as deep as 5 MiB allows.
std::string nestedGroups() {
  std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg">)";
  while (text.size() + 3 <= fileSize) {
    text += "<g>";
  }
  return text;
}

// Hostile files end in an error: each round imports and catches it.
void refuseEach(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(zelto::ProfileImporter::read(text));
      state.SkipWithError("the hostile file was imported");
      return;
    } catch (const zelto::ProfileImportError&) {
    }
  }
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

void BM_RefuseDxfOfTooManyLines(benchmark::State& state) {
  const std::string text = crowdedLineDrawing();
  try {
    zelto::ProfileImporter::read(text);
  } catch (const zelto::ProfileImportError& error) {
    if (!(error == zelto::ProfileImportError::tooManyEntities())) {
      state.SkipWithError("the crowded drawing was refused for another reason");
      return;
    }
  }
  refuseEach(state, text);
}
BENCHMARK(BM_RefuseDxfOfTooManyLines)->Unit(benchmark::kMillisecond);

void BM_RefuseBillionLaughs(benchmark::State& state) { refuseEach(state, billionLaughs()); }
BENCHMARK(BM_RefuseBillionLaughs)->Unit(benchmark::kMillisecond);

void BM_RefuseNestedGroups(benchmark::State& state) { refuseEach(state, nestedGroups()); }
BENCHMARK(BM_RefuseNestedGroups)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
