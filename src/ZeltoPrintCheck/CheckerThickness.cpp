#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>

#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/FindingText.hpp"
#include "ZeltoPrintCheck/RayCaster.hpp"
#include "ZeltoPrintCheck/ShortRayGrid.hpp"

namespace zelto {

namespace {

using Level = PrintFinding::Level;

// Thicknesses this close under a limit still count as reaching it: a wall modelled at exactly three
// nozzle lines measures a hair less in floating point.
constexpr double limitTolerance = 0.001;
// Triangles steeper than this (|normal z| at most 0.9) are walls; flatter ones floors or ceilings.
constexpr double flatNormal = 0.9;
constexpr int thicknessDigits = 2;

std::optional<Level> wallLevel(double thickness, double nozzle) {
  if (thickness < nozzle - limitTolerance) {
    return Level::blocking;
  }
  if (thickness < 2.0 * nozzle - limitTolerance) {
    return Level::warning;
  }
  if (thickness < 3.0 * nozzle - limitTolerance) {
    return Level::info;
  }
  return std::nullopt;
}

std::optional<Level> floorLevel(double thickness, double layer) {
  if (thickness < layer - limitTolerance) {
    return Level::blocking;
  }
  if (thickness < 2.0 * layer - limitTolerance) {
    return Level::warning;
  }
  return std::nullopt;
}

// The distance a ray must look: a thickness is only ever read where it gets a level, so nothing at
// or beyond the largest level limit matters, and a shorter ray visits fewer boxes. NaN limits (a NaN
// nozzle or layer, which gives no level) are passed over; with none left no ray looks at all.
double rayLength(double reach, std::initializer_list<double> levelLimits) {
  double largest = -std::numeric_limits<double>::infinity();
  for (const double limit : levelLimits) {
    if (limit > largest) {
      largest = limit;
    }
  }
  return largest < reach ? largest : reach;
}

std::string thicknessText(double millimeters) { return findingNumber(millimeters, 0, thicknessDigits); }

LocalizedText wallTitle(Level level, double thickness) {
  switch (level) {
    case Level::blocking:
      return findingText("Paroi de %@ mm, plus fine qu'une ligne de buse", {thicknessText(thickness)});
    case Level::warning:
      return findingText("Paroi de %@ mm, moins de deux lignes de buse", {thicknessText(thickness)});
    case Level::info:
      break;
  }
  return findingText("Paroi de %@ mm, moins de trois lignes de buse", {thicknessText(thickness)});
}

LocalizedText layerTitle(Level level, double thickness) {
  if (level == Level::blocking) {
    return findingText("Épaisseur de %@ mm, plus fine qu'une couche", {thicknessText(thickness)});
  }
  return findingText("Plancher ou plafond de %@ mm, moins de deux couches", {thicknessText(thickness)});
}

}  // namespace

double Checker::thinShare(std::size_t triangle, const std::function<bool(const Vector3&)>& isThin) const {
  // The centroid stands for a small triangle; a long one (a hole's side running the length of a
  // part) may be thin only near one end, and its whole area would make a negligible lip a finding.
  // It is sampled at the centroids of an n × n subdivision, each standing for a quarter of the
  // negligible area at most (up to 16 × 16 samples): a negligible thin spot cannot pass for more.
  constexpr double mostAlongASide = 16;
  const double sampleArea = thresholds.negligibleArea / 4;
  const double along = sampleArea > 0.0 ? std::ceil(std::sqrt(topology.areas()[triangle] / sampleArea)) : 1.0;
  const int n = static_cast<int>(std::clamp(along, 1.0, mostAlongASide));
  if (n == 1) {
    return 1.0;
  }
  const MeshTopology::Triangle& corners = topology.triangles()[triangle];
  const Vector3& a = topology.positions()[corners[0]];
  const Vector3 ab = difference(topology.positions()[corners[1]], a);
  const Vector3 ac = difference(topology.positions()[corners[2]], a);
  const auto at = [&](double u, double v) { return sum(a, sum(scaled(ab, u / n), scaled(ac, v / n))); };
  int thin = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; i + j < n; ++j) {
      thin += isThin(at(i + 1.0 / 3, j + 1.0 / 3)) ? 1 : 0;
      if (i + j + 1 < n) {
        thin += isThin(at(i + 2.0 / 3, j + 2.0 / 3)) ? 1 : 0;
      }
    }
  }
  return static_cast<double>(thin) / (n * n);
}

double Checker::rayReach() const {
  return std::max(3.0 * profile.nozzleDiameter.value, 2.0 * profile.layerHeight.value) + 0.01;
}

std::vector<PrintFinding> Checker::thicknessFindings() const {
  const double nozzle = profile.nozzleDiameter.value;
  const double layer = profile.layerHeight.value;
  const double reach = rayReach();
  const double wallRay =
      rayLength(reach, {nozzle - limitTolerance, 2.0 * nozzle - limitTolerance, 3.0 * nozzle - limitTolerance});
  const double floorRay = rayLength(reach, {layer - limitTolerance, 2.0 * layer - limitTolerance});
  // Every ray is short: a grid around the rays answers them sooner than a tree walked from its root,
  // where the triangles are small enough for it; the tree takes the other meshes.
  const std::optional<ShortRayGrid> grid = ShortRayGrid::make(topology, std::max(wallRay, floorRay));
  std::optional<RayCaster> tree;
  if (!grid) {
    tree.emplace(topology);
  }

  const std::size_t triangleCount = topology.triangles().size();
  const auto cast = [&](const Vector3& origin, const Vector3& direction, double length, std::int64_t triangle) {
    return grid ? grid->cast(origin, direction, length, triangle) : tree->cast(origin, direction, length, triangle);
  };
  // Only a flagged triangle's thickness is ever read, so the maps are made with the first one: a
  // part with nothing thin, as most are, keeps no array by triangle.
  LargeVector<double> thickness;
  LargeVector<double> shares;
  LevelMap wallLevels;
  LevelMap floorLevels;
  for (std::size_t i = 0; i < triangleCount; ++i) {
    if (!(topology.areas()[i] > 0.0)) {
      continue;
    }
    const Vector3& normal = topology.normals()[i];
    const bool flat = std::abs(normal[2]) > flatNormal;
    const Vector3 direction = scaled(normal, -1.0);
    const double length = flat ? floorRay : wallRay;
    const auto triangle = static_cast<std::int64_t>(i);
    const auto levelOf = [&](const std::optional<double>& hit) -> std::optional<Level> {
      if (!hit) {
        return std::nullopt;
      }
      return flat ? floorLevel(*hit, layer) : wallLevel(*hit, nozzle);
    };
    const std::optional<double> hit = cast(topology.centroids()[i], direction, length, triangle);
    if (const std::optional<Level> level = levelOf(hit)) {
      (flat ? floorLevels : wallLevels).emplace(triangle, *level);
      if (thickness.empty()) {
        thickness.assign(triangleCount, std::numeric_limits<double>::quiet_NaN());
        shares.assign(triangleCount, std::numeric_limits<double>::quiet_NaN());
      }
      thickness[i] = *hit;
      shares[i] = thinShare(
          i, [&](const Vector3& origin) { return levelOf(cast(origin, direction, length, triangle)).has_value(); });
    }
  }

  std::vector<PrintFinding> findings;
  const LocalizedText wallSolution = findingText("Épaissir la paroi à %@ mm (trois lignes de buse).",
                                                 {thicknessText(profile.recommendedWall().value)});
  if (auto wall = levelFinding(PrintFinding::Kind::thinWall, wallLevels, thickness, shares, wallSolution, wallTitle)) {
    findings.push_back(std::move(*wall));
  }
  const LocalizedText layerSolution =
      findingText("Épaissir à %@ mm au moins (deux couches).", {thicknessText(2.0 * layer)});
  if (auto floor =
          levelFinding(PrintFinding::Kind::thinLayer, floorLevels, thickness, shares, layerSolution, layerTitle)) {
    findings.push_back(std::move(*floor));
  }
  return findings;
}

}  // namespace zelto
