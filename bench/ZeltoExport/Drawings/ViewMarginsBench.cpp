// The margins of every view for each scale and arrangement a sheet composition tries, with the
// real fonts measuring the figures.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ZeltoExport/Drawings/DimensionLabels.hpp"
#include "ZeltoExport/Drawings/DimensionStacking.hpp"
#include "ZeltoExport/Drawings/DrawingText.hpp"

namespace {

using namespace zelto;
using Kind = SheetView::Kind;

// 40 dimensions spread over the sides of four views, nested and overlapping as on a busy sheet.
std::vector<ViewDimension> busySheet() {
  const Kind kinds[] = {Kind::front, Kind::top, Kind::sectionA, Kind::sectionB};
  std::vector<ViewDimension> dimensions;
  for (int i = 0; i < 40; ++i) {
    ViewDimension d;
    d.view = kinds[i % 4];
    d.side = allSheetSides[static_cast<std::size_t>(i / 4) % 4];
    const double low = (i % 5) * 3.0;
    const double high = low + 2.0 + (i % 7) * 9.0;
    d.a = isHorizontal(d.side) ? PlanePoint{low, 0} : PlanePoint{0, low};
    d.b = isHorizontal(d.side) ? PlanePoint{high, 0} : PlanePoint{0, high};
    d.label = i % 3 == 0 ? "4 × Ø " + numberText(high - low, 0, 2, "fr_FR") : numberText(high - low, 0, 2, "fr_FR");
    dimensions.push_back(d);
  }
  return dimensions;
}

void viewMarginsOverEveryTrial(benchmark::State& state) {
  const std::vector<ViewDimension> dimensions = busySheet();
  PartMeasures measures;
  measures.outerCorner = PartMeasures::Corner{3, {40, 30}};
  const std::map<Kind, ViewCaption> captions = {{Kind::sectionA, {"COUPE A-A", std::nullopt}},
                                                {Kind::sectionB, {"COUPE B-B", "Vue de côté"}}};
  const SheetLayout::Sizes sizes = {
      {Kind::front, {80, 40}}, {Kind::top, {80, 60}}, {Kind::sectionA, {80, 60}}, {Kind::sectionB, {60, 40}}};
  const double scales[] = {10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};
  const TextMeasurer measure = fontTextWidth;
  for (auto _ : state) {
    for (int arrangement = 0; arrangement < 2; ++arrangement) {
      for (const double scale : scales) {
        benchmark::DoNotOptimize(viewMargins(dimensions, {Kind::sectionA, Kind::sectionB}, measures, captions, sizes,
                                             scale, measure, "fr_FR"));
      }
    }
  }
}
BENCHMARK(viewMarginsOverEveryTrial)->Unit(benchmark::kMillisecond);

}  // namespace
