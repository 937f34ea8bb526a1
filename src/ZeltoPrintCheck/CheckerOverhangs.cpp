#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>
#include <utility>

#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/FindingText.hpp"
#include "ZeltoPrintCheck/SegmentIndex.hpp"

namespace zelto {

namespace {

using Level = PrintFinding::Level;
using Point = SegmentIndex::Point;

using std::numbers::pi;
// Faces whose normal z is below this are ceilings: horizontal to within about 2.6°.
constexpr double ceilingNormal = -0.999;

Point planar(const Vector3& point) { return {point[0], point[1]}; }

Point midpoint(const Vector3& a, const Vector3& b) { return {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0}; }

// The regions sorted by area, largest first, at most 12.
std::vector<PrintFinding::Region> listed(std::vector<PrintFinding::Region> regions) {
  std::stable_sort(regions.begin(), regions.end(),
                   [](const PrintFinding::Region& a, const PrintFinding::Region& b) { return b.area < a.area; });
  if (regions.size() > Checker::listedRegions) {
    regions.resize(Checker::listedRegions);
  }
  return regions;
}

double largestMeasure(const std::vector<PrintFinding::Region>& regions) {
  double largest = regions.front().measure;
  for (const PrintFinding::Region& region : regions) {
    largest = std::max(largest, region.measure);
  }
  return largest;
}

double dotProduct(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1]; }

// Whether two of the unit directions point more than 120° apart. Short lists compare every pair;
// long ones (a finely cut edge) compare each direction with those nearest to its opposite, found in
// the directions sorted by angle.
bool heldOnOppositeSides(const std::vector<Point>& directions) {
  constexpr std::size_t pairwiseLimit = 256;
  const std::size_t count = directions.size();
  if (count <= pairwiseLimit) {
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t j = i + 1; j < count; ++j) {
        if (dotProduct(directions[i], directions[j]) < -0.5) {
          return true;
        }
      }
    }
    return false;
  }
  std::vector<std::pair<double, std::size_t>> angles;
  angles.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    angles.emplace_back(std::atan2(directions[i][1], directions[i][0]), i);
  }
  std::sort(angles.begin(), angles.end());
  for (const auto& [angle, i] : angles) {
    const double opposite = angle > 0.0 ? angle - pi : angle + pi;
    const auto above = std::lower_bound(angles.begin(), angles.end(), std::make_pair(opposite, std::size_t{0}));
    const std::size_t at = static_cast<std::size_t>(above - angles.begin());
    // The two on either side of the opposite angle, wrapping around.
    for (const std::size_t k : {at % count, (at + count - 1) % count}) {
      if (dotProduct(directions[i], directions[angles[k].second]) < -0.5) {
        return true;
      }
    }
  }
  return false;
}

// Whether no sample of a triangle can lie farther than `reach` from the edges: its centroid (the last
// sample) is close enough that every corner, and so every sample, stays within the reach by the
// triangle inequality, with a margin for rounding. Saves six searches for most triangles.
bool withinReach(const SegmentIndex& index, const Point (&samples)[7], double reach) {
  const Point& centroid = samples[6];
  double radius = 0.0;
  for (int corner = 0; corner < 3; ++corner) {
    radius = std::max(radius, std::hypot(samples[corner][0] - centroid[0], samples[corner][1] - centroid[1]));
  }
  const double margin = 1e-9 * (1.0 + reach);
  const double enough = reach - radius - margin;
  return enough > 0.0 && index.nearestDistance(centroid, enough) <= enough;
}

std::string lengthText(double millimeters) { return findingNumber(millimeters, 0, 1); }

}  // namespace

bool Checker::isOnBed(std::int64_t triangle) const {
  const auto& triangles = topology.triangles();
  if (triangle < 0 || triangle >= topology.triangleCount()) {
    return false;
  }
  const double limit = topology.minZ() + bedTolerance;
  for (const std::int64_t corner : triangles[static_cast<std::size_t>(triangle)]) {
    if (corner < 0 || corner >= topology.vertexCount() ||
        !(topology.positions()[static_cast<std::size_t>(corner)][2] <= limit)) {
      return false;
    }
  }
  return true;
}

std::vector<Checker::Ceiling> Checker::ceilings() const {
  std::vector<std::int64_t> flat;
  const double bed = topology.minZ() + bedTolerance;
  for (std::int64_t t = 0; t < topology.triangleCount(); ++t) {
    const auto index = static_cast<std::size_t>(t);
    if (!(topology.areas()[index] > 0.0) || !(topology.normals()[index][2] < ceilingNormal)) {
      continue;
    }
    const auto& corners = topology.triangles()[index];
    const bool raised = std::any_of(corners.begin(), corners.end(), [&](std::int64_t corner) {
      return topology.positions()[static_cast<std::size_t>(corner)][2] > bed;
    });
    if (raised) {
      flat.push_back(t);
    }
  }
  std::vector<Ceiling> result;
  for (const std::vector<std::int64_t>& region : topology.regions(flat)) {
    const MeshTopology::CenterAndArea place = topology.centerAndArea(region);
    result.push_back({place.center, place.area, span(region)});
  }
  return result;
}

Checker::Span Checker::span(std::span<const std::int64_t> region) const {
  const auto& positions = topology.positions();
  const auto& triangles = topology.triangles();
  std::vector<std::int64_t> valid;
  for (const std::int64_t t : region) {
    if (t >= 0 && t < topology.triangleCount() && topology.areas()[static_cast<std::size_t>(t)] > 0.0) {
      valid.push_back(t);
    }
  }
  if (valid.empty()) {
    return Span::unsupported();
  }
  const std::unordered_set<std::int64_t> members(valid.begin(), valid.end());
  const double z0 = topology.centroids()[static_cast<std::size_t>(valid.front())][2];

  std::vector<SegmentIndex::Segment> supported;
  for (const std::int64_t t : valid) {
    const auto& corners = triangles[static_cast<std::size_t>(t)];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::int64_t neighbor = topology.neighbors()[static_cast<std::size_t>(t)][k];
      if (neighbor < 0 || members.contains(neighbor)) {
        continue;
      }
      const auto& below = triangles[static_cast<std::size_t>(neighbor)];
      const bool goesDown = std::any_of(below.begin(), below.end(), [&](std::int64_t corner) {
        return positions[static_cast<std::size_t>(corner)][2] < z0 - bedTolerance;
      });
      if (goesDown) {
        supported.push_back({planar(positions[static_cast<std::size_t>(corners[k])]),
                             planar(positions[static_cast<std::size_t>(corners[(k + 1) % 3])])});
      }
    }
  }
  if (supported.empty()) {
    return Span::unsupported();
  }
  const SegmentIndex index(std::move(supported));

  double reach = -1.0;
  Point farthest{};
  for (const std::int64_t t : valid) {
    const auto& corners = triangles[static_cast<std::size_t>(t)];
    const Vector3& a = positions[static_cast<std::size_t>(corners[0])];
    const Vector3& b = positions[static_cast<std::size_t>(corners[1])];
    const Vector3& c = positions[static_cast<std::size_t>(corners[2])];
    const Point samples[] = {planar(a),
                             planar(b),
                             planar(c),
                             midpoint(a, b),
                             midpoint(b, c),
                             midpoint(a, c),
                             {(a[0] + b[0] + c[0]) / 3.0, (a[1] + b[1] + c[1]) / 3.0}};
    if (withinReach(index, samples, reach)) {
      continue;
    }
    for (const Point& sample : samples) {
      // Only a sample strictly beyond the reach so far can replace the farthest one, so its search may
      // stop at any edge within that reach.
      const double distance = index.nearestDistance(sample, reach);
      if (distance > reach) {
        reach = distance;
        farthest = sample;
      }
    }
  }
  if (!(reach > 1e-6)) {
    // Also a reach that is not a number: nothing measurable stands free.
    return Span::bridge(0.0);
  }

  std::vector<Point> directions;
  const double within = 1.5 * reach + 0.1;
  for (const SegmentIndex::Segment& segment : index.segments()) {
    const Point closest = SegmentIndex::closestPoint(segment, farthest);
    const double dx = closest[0] - farthest[0];
    const double dy = closest[1] - farthest[1];
    const double distance = std::hypot(dx, dy);
    if (distance <= within && distance > 0.0) {
      directions.push_back({dx / distance, dy / distance});
    }
  }
  return heldOnOppositeSides(directions) ? Span::bridge(2.0 * reach) : Span::cantilever(reach);
}

std::vector<PrintFinding> Checker::overhangFindings(const std::vector<Ceiling>& ceilings) const {
  const double limit = std::sin((thresholds.overhangAngle + 1.0) * pi / 180.0) + 1e-6;
  std::vector<std::int64_t> steep;
  for (std::int64_t t = 0; t < topology.triangleCount(); ++t) {
    const auto index = static_cast<std::size_t>(t);
    const double z = topology.normals()[index][2];
    if (topology.areas()[index] > 0.0 && z >= ceilingNormal && -z > limit && !isOnBed(t)) {
      steep.push_back(t);
    }
  }
  std::vector<PrintFinding::Region> overhangs;
  double overhangTotal = 0.0;
  for (const std::vector<std::int64_t>& region : topology.regions(steep)) {
    const MeshTopology::CenterAndArea place = topology.centerAndArea(region);
    if (place.area < thresholds.negligibleArea) {
      continue;
    }
    double steepest = 0.0;
    for (const std::int64_t t : region) {
      const double sine = std::min(1.0, -topology.normals()[static_cast<std::size_t>(t)][2]);
      steepest = std::max(steepest, std::asin(sine) * 180.0 / pi);
    }
    overhangs.push_back({place.center, place.area, std::round(steepest)});
    overhangTotal += place.area;
  }

  std::vector<PrintFinding::Region> bridges;
  std::vector<PrintFinding::Region> cantilevers;
  for (const Ceiling& ceiling : ceilings) {
    if (!(ceiling.area >= thresholds.negligibleArea)) {
      continue;
    }
    const PrintFinding::Region region{ceiling.center, ceiling.area, roundedTo(ceiling.span.length, 0.1)};
    if (ceiling.span.kind == Span::Kind::bridge && ceiling.span.length > thresholds.bridgeInfo) {
      bridges.push_back(region);
    } else if (ceiling.span.kind == Span::Kind::cantilever && ceiling.span.length > thresholds.cantileverIgnored) {
      cantilevers.push_back(region);
    }
  }

  std::vector<PrintFinding> findings;
  const bool supportFree = profile.supportFree;
  if (!overhangs.empty()) {
    const double steepest = largestMeasure(overhangs);
    findings.push_back({PrintFinding::Kind::overhang, supportFree ? Level::warning : Level::info,
                        findingText("Porte-à-faux jusqu'à %@° sur %@ mm²",
                                    {findingNumber(steepest, 0, 0), findingNumber(overhangTotal, 0, 0)}),
                        supportFree
                            ? findingText("Chanfreiner le dessous à 45°, pivoter la pièce ou activer les supports.")
                            : findingText("Activer les supports dans le trancheur pour ces zones."),
                        listed(std::move(overhangs))});
  }
  if (!bridges.empty()) {
    const double longest = largestMeasure(bridges);
    const bool tooLong = longest > thresholds.bridgeWarning;
    findings.push_back({PrintFinding::Kind::bridge, tooLong ? Level::warning : Level::info,
                        tooLong ? findingText("Pont de %@ mm, long sans support", {lengthText(longest)})
                                : findingText("Pont de %@ mm", {lengthText(longest)}),
                        tooLong ? findingText("Ajouter des supports ou réduire la portée à %@ mm.",
                                              {findingNumber(thresholds.bridgeWarning, 0, 0)})
                                : findingText("Activer le refroidissement maximal pour les ponts."),
                        listed(std::move(bridges))});
  }
  if (!cantilevers.empty()) {
    const double longest = largestMeasure(cantilevers);
    findings.push_back({PrintFinding::Kind::cantilever, supportFree ? Level::warning : Level::info,
                        findingText("Avancée horizontale de %@ mm sans appui", {lengthText(longest)}),
                        findingText("Ajouter un chanfrein à 45° dessous ou activer les supports."),
                        listed(std::move(cantilevers))});
  }
  return findings;
}

}  // namespace zelto
