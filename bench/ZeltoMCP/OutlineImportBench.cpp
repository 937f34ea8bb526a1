// import_profile of a 1 MiB SVG extruded 5 mm, the whole call into a real folder with a 3MF beside
// the document. The drawing holds 64 polygons in an 8 × 8 grid of 40 mm cells. With 156 points each
// it stays within the importer's 10,000 segments and is built; with 256 points each it has 16,384
// segments and is refused, which measures how soon the limit stops it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "Support/BenchInbox.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

namespace {

using namespace zelto;

constexpr std::size_t contentBytes = 1048576;

using bench::clearInbox;

const ZeltoToolbox& toolbox() {
  static const ZeltoToolbox instance = bench::inboxToolbox({});
  return instance;
}

// 64 regular polygons of radius 15 mm, coordinates written with many digits as drawing programs do,
// padded with white space to exactly 1 MiB.
std::string drawing(int pointsPerOutline) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="320mm" height="320mm" viewBox="0 0 320 320">)";
  svg += '\n';
  char number[64];
  for (int cell = 0; cell < 64; ++cell) {
    const double cx = 20.0 + 40.0 * (cell % 8);
    const double cy = 20.0 + 40.0 * (cell / 8);
    svg += "<polygon points=\"";
    for (int point = 0; point < pointsPerOutline; ++point) {
      const double angle = 2.0 * std::numbers::pi * point / pointsPerOutline;
      std::snprintf(number, sizeof number, "%.12f,%.12f ", cx + 15.0 * std::cos(angle), cy + 15.0 * std::sin(angle));
      svg += number;
    }
    svg += "\"/>\n";
  }
  svg += "</svg>\n";
  if (svg.size() < contentBytes) {
    svg.append(contentBytes - svg.size(), ' ');
  }
  return svg;
}

void importOutline(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const JSON arguments =
      JSON::Object{{"content", drawing(points)}, {"height", 5}, {"export", "3mf"}, {"open_in_zelto", false}};
  const std::size_t bytes = arguments["content"]->string()->size();
  clearInbox();
  bool refused = false;
  for (auto _ : state) {
    const ToolResult result = toolbox().importProfile(arguments);
    refused = result.isError;
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    clearInbox();
    state.ResumeTiming();
  }
  clearInbox();
  state.SetLabel(std::to_string(bytes) + " bytes, 64 x " + std::to_string(points) + " points, " +
                 (refused ? "refused" : "built"));
}
BENCHMARK(importOutline)->Arg(156)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
