#include "ZeltoGeometry/ReferenceTables.hpp"

#include <array>
#include <cstddef>

namespace zelto::ReferenceTables {

namespace {

struct FastenerRow {
  double coarsePitch;
  // ISO 273 fine, medium, coarse; the fine hole is also the washer's inner diameter.
  std::array<double, 3> clearanceHoles;
  double insertHoleDiameter;
  double insertLength;
  double insertWall;
  double washerOuterDiameter;
  double washerThickness;
};

// In the order of MetricSize: M2, M2.5, M3, M4, M5, M6, M8.
constexpr std::array<FastenerRow, allMetricSizes.size()> rows{{
    {0.4, {2.2, 2.4, 2.6}, 3.2, 3.0, 1.3, 5.0, 0.3},
    {0.45, {2.7, 2.9, 3.1}, 4.0, 4.0, 1.6, 6.0, 0.5},
    {0.5, {3.2, 3.4, 3.6}, 4.0, 5.7, 1.6, 7.0, 0.5},
    {0.7, {4.3, 4.5, 4.8}, 5.6, 8.1, 2.1, 9.0, 0.8},
    {0.8, {5.3, 5.5, 5.8}, 6.4, 9.5, 2.6, 10.0, 1.0},
    {1.0, {6.4, 6.6, 7.0}, 8.0, 12.7, 3.3, 12.0, 1.6},
    {1.25, {8.4, 9.0, 10.0}, 9.7, 12.7, 3.3, 16.0, 1.6},
}};

const FastenerRow& rowOf(MetricSize size) { return rows.at(static_cast<std::size_t>(size)); }

}  // namespace

const std::vector<PrintClearance> printClearances{};

Millimeters coarsePitch(MetricSize size) { return Millimeters(rowOf(size).coarsePitch); }

Millimeters clearanceHole(MetricSize size, ClearanceSeries series) {
  return Millimeters(rowOf(size).clearanceHoles.at(static_cast<std::size_t>(series)));
}

HeatSetInsertHole heatSetInsertHole(MetricSize size) {
  const FastenerRow& row = rowOf(size);
  return HeatSetInsertHole{Millimeters(row.insertHoleDiameter), Millimeters(row.insertLength),
                           Millimeters(row.insertWall)};
}

PlainWasher plainWasher(MetricSize size) {
  const FastenerRow& row = rowOf(size);
  return PlainWasher(Millimeters(row.clearanceHoles[0]), Millimeters(row.washerOuterDiameter),
                     Millimeters(row.washerThickness));
}

}  // namespace zelto::ReferenceTables
