#include "ZeltoPrintCheck/Checker.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZeltoPrintCheck/FindingText.hpp"

namespace zelto {

namespace {

struct LevelRegion {
  PrintFinding::Level level;
  PrintFinding::Region region;
};

}  // namespace

std::optional<PrintFinding> Checker::levelFinding(PrintFinding::Kind kind, const LevelMap& levels,
                                                  std::span<const double> thickness, std::span<const double> shares,
                                                  const LocalizedText& solution, const TitleMaker& title) const {
  std::vector<std::int64_t> flagged;
  flagged.reserve(levels.size());
  for (const auto& [triangle, level] : levels) {
    flagged.push_back(triangle);
  }
  std::vector<LevelRegion> kept;
  for (const std::vector<std::int64_t>& triangles : topology.regions(flagged, levels)) {
    const MeshTopology::CenterAndArea place = topology.centerAndArea(triangles, shares);
    if (place.area < thresholds.negligibleArea) {
      continue;
    }
    std::optional<double> thinnest;
    for (const std::int64_t t : triangles) {
      const auto index = static_cast<std::size_t>(t);
      if (index < thickness.size() && !std::isnan(thickness[index])) {
        thinnest = std::min(thinnest.value_or(thickness[index]), thickness[index]);
      }
    }
    kept.push_back({levels.at(triangles.front()), {place.center, place.area, roundedTo(thinnest.value_or(0.0), 0.01)}});
  }
  if (kept.empty()) {
    return std::nullopt;
  }
  PrintFinding::Level top = kept.front().level;
  for (const LevelRegion& candidate : kept) {
    top = std::max(top, candidate.level);
  }
  double titleThickness = std::numeric_limits<double>::infinity();
  for (const LevelRegion& candidate : kept) {
    if (candidate.level == top) {
      titleThickness = std::min(titleThickness, candidate.region.measure);
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const LevelRegion& a, const LevelRegion& b) {
    return a.level != b.level ? b.level < a.level : b.region.area < a.region.area;
  });
  std::vector<PrintFinding::Region> regions;
  for (std::size_t i = 0; i < kept.size() && i < listedRegions; ++i) {
    regions.push_back(kept[i].region);
  }
  return PrintFinding{kind, top, title(top, titleThickness), solution, std::move(regions)};
}

}  // namespace zelto
