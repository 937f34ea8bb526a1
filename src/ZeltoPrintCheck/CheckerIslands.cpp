#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ZeltoPrintCheck/Checker.hpp"
#include "ZeltoPrintCheck/FindingText.hpp"

namespace zelto {

namespace {

// Vertices closer in height than this belong to one level.
constexpr double levelTolerance = 0.0001;
constexpr double floorNormal = -0.999;
constexpr std::size_t listedIslands = 12;
// Below this contact a part may tip over when tall, whatever its footprint (mm²).
constexpr double tinyContact = 25.0;

std::int64_t root(LargeVector<std::int64_t>& parent, std::int64_t vertex) {
  while (parent[static_cast<std::size_t>(vertex)] != vertex) {
    auto& up = parent[static_cast<std::size_t>(vertex)];
    up = parent[static_cast<std::size_t>(up)];
    vertex = up;
  }
  return vertex;
}

// The vertices grouped into sets of nearly equal height joined by edges, each set in ascending vertex
// order, the sets in the order of their first vertex.
std::vector<std::vector<std::int64_t>> levelSets(const MeshTopology& topology) {
  const std::int64_t count = topology.vertexCount();
  LargeVector<std::int64_t> parent(static_cast<std::size_t>(count));
  for (std::int64_t v = 0; v < count; ++v) {
    parent[static_cast<std::size_t>(v)] = v;
  }
  const auto& positions = topology.positions();
  for (std::int64_t v = 0; v < count; ++v) {
    for (const std::int64_t e : topology.vertexNeighbors(v)) {
      if (std::abs(positions[static_cast<std::size_t>(e)][2] - positions[static_cast<std::size_t>(v)][2]) <
          levelTolerance) {
        const std::int64_t a = root(parent, v);
        const std::int64_t b = root(parent, e);
        if (a != b) {
          parent[static_cast<std::size_t>(a)] = b;
        }
      }
    }
  }
  LargeVector<std::int64_t> setOfRoot(static_cast<std::size_t>(count), -1);
  std::vector<std::vector<std::int64_t>> sets;
  for (std::int64_t v = 0; v < count; ++v) {
    auto& set = setOfRoot[static_cast<std::size_t>(root(parent, v))];
    if (set < 0) {
      set = static_cast<std::int64_t>(sets.size());
      sets.emplace_back();
    }
    sets[static_cast<std::size_t>(set)].push_back(v);
  }
  return sets;
}

}  // namespace

std::optional<PrintFinding> Checker::islandFinding() const {
  const auto& positions = topology.positions();
  const double layer = profile.layerHeight.value;
  const double lowest = topology.minZ() + std::max(layer / 2.0, bedTolerance);
  // Stamps instead of a set per island: triangle t was counted for the island numbered seen[t].
  LargeVector<std::int64_t> seen(static_cast<std::size_t>(topology.triangleCount()), -1);
  std::vector<PrintFinding::Region> islands;
  std::int64_t setNumber = 0;
  for (const std::vector<std::int64_t>& set : levelSets(topology)) {
    ++setNumber;
    const double zg = positions[static_cast<std::size_t>(set.front())][2];
    if (!(zg > lowest)) {
      continue;
    }
    const bool localMinimum = std::none_of(set.begin(), set.end(), [&](std::int64_t v) {
      const auto neighbors = topology.vertexNeighbors(v);
      return std::any_of(neighbors.begin(), neighbors.end(), [&](std::int64_t e) {
        return positions[static_cast<std::size_t>(e)][2] < zg - levelTolerance;
      });
    });
    if (!localMinimum) {
      continue;
    }
    double facing = 0.0;
    std::vector<std::int64_t> flatBottom;
    for (const std::int64_t v : set) {
      for (const std::int64_t t : topology.vertexTriangles(v)) {
        auto& stamp = seen[static_cast<std::size_t>(t)];
        if (stamp == setNumber) {
          continue;
        }
        stamp = setNumber;
        const auto index = static_cast<std::size_t>(t);
        facing += topology.normals()[index][2] * topology.areas()[index];
        const auto& corners = topology.triangles()[index];
        if (std::all_of(corners.begin(), corners.end(), [&](std::int64_t corner) {
              return std::abs(positions[static_cast<std::size_t>(corner)][2] - zg) <= levelTolerance;
            })) {
          flatBottom.push_back(t);
        }
      }
    }
    if (!(facing < 0.0)) {
      continue;
    }
    const double height = roundedTo(zg - topology.minZ(), 0.1);
    if (flatBottom.empty()) {
      const Vector3& first = positions[static_cast<std::size_t>(set.front())];
      islands.push_back({Vector3D{first[0], first[1], zg}, 0.0, height});
    } else {
      const MeshTopology::CenterAndArea place = topology.centerAndArea(flatBottom);
      islands.push_back({place.center, place.area, height});
    }
  }
  if (islands.empty()) {
    return std::nullopt;
  }
  std::stable_sort(islands.begin(), islands.end(),
                   [](const PrintFinding::Region& a, const PrintFinding::Region& b) { return a.measure < b.measure; });
  const auto count = static_cast<long long>(islands.size());
  if (islands.size() > listedIslands) {
    islands.resize(listedIslands);
  }
  const bool supportFree = profile.supportFree;
  return PrintFinding{
      PrintFinding::Kind::island, supportFree ? PrintFinding::Level::blocking : PrintFinding::Level::warning,
      findingText("Zones qui commencent en l'air : %lld", {std::to_string(count)}),
      supportFree ? findingText("Retourner la pièce ou autoriser les supports : ces zones n'ont rien en dessous.")
                  : findingText("Activer les supports : ces zones n'ont rien en dessous."),
      std::move(islands)};
}

double Checker::contactArea() const {
  double area = 0.0;
  for (std::int64_t t = 0; t < topology.triangleCount(); ++t) {
    const auto index = static_cast<std::size_t>(t);
    if (topology.normals()[index][2] < floorNormal && isOnBed(t)) {
      area += topology.areas()[index];
    }
  }
  return area;
}

std::optional<PrintFinding> Checker::smallContactFinding(double contactArea) const {
  const auto& positions = topology.positions();
  if (positions.empty()) {
    return std::nullopt;
  }
  Vector3 low = positions.front();
  Vector3 high = low;
  for (const Vector3& p : positions) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
  }
  const double footprint = (high[0] - low[0]) * (high[1] - low[1]);
  const double height = high[2] - topology.minZ();
  const bool small =
      contactArea < 0.1 * footprint || (contactArea < tinyContact && 4.0 * std::sqrt(contactArea) < height);
  if (!small || !(height > 2.0 * profile.layerHeight.value)) {
    return std::nullopt;
  }
  return PrintFinding{PrintFinding::Kind::smallContact,
                      PrintFinding::Level::warning,
                      findingText("Contact de %@ mm² seulement avec le plateau", {findingNumber(contactArea, 0, 0)}),
                      findingText("Ajouter une bordure (brim) ou poser la pièce sur une face plus grande."),
                      {}};
}

}  // namespace zelto
