#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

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

using IslandVertex = MeshTopology::VertexIndex;

// The root of a vertex's set, halving the path on the way. Sets are joined under their smaller root,
// so a root is its set's first vertex.
IslandVertex islandRoot(LargeVector<IslandVertex>& parent, IslandVertex vertex) {
  while (parent[vertex] != vertex) {
    IslandVertex& up = parent[vertex];
    up = parent[up];
    vertex = up;
  }
  return vertex;
}

// The sets of vertices of nearly equal height joined by edges, as a forest over the first `count`
// vertices.
LargeVector<IslandVertex> islandLevels(const MeshTopology& topology, std::size_t count) {
  const auto& positions = topology.positions();
  LargeVector<IslandVertex> parent(count);
  std::iota(parent.begin(), parent.end(), IslandVertex{0});
  for (std::size_t v = 0; v < count; ++v) {
    for (const IslandVertex e : topology.vertexNeighbors(static_cast<std::int64_t>(v))) {
      if (std::abs(positions[e][2] - positions[v][2]) < levelTolerance) {
        const IslandVertex a = islandRoot(parent, static_cast<IslandVertex>(v));
        const IslandVertex b = islandRoot(parent, e);
        if (a != b) {
          parent[std::max(a, b)] = std::min(a, b);
        }
      }
    }
  }
  return parent;
}

// The sets that may hang: a set stays a candidate while its first vertex lies above `lowest` and
// none of its vertices has a neighbour lower than that height, a low point of the surface hanging in
// the air. Most sets fail, so only the candidates' vertices are gathered, the sets in the order of
// their first vertex and each in ascending vertex order.
std::vector<std::vector<IslandVertex>> islandCandidates(const MeshTopology& topology, LargeVector<IslandVertex>& parent,
                                                        double lowest) {
  const auto& positions = topology.positions();
  const std::size_t joinable = parent.size();
  std::vector<bool> rejected(joinable, false);
  for (std::size_t v = 0; v < joinable; ++v) {
    const IslandVertex first = islandRoot(parent, static_cast<IslandVertex>(v));
    const double zg = positions[first][2];
    const auto neighbors = topology.vertexNeighbors(static_cast<std::int64_t>(v));
    if (!(zg > lowest) || std::any_of(neighbors.begin(), neighbors.end(),
                                      [&](IslandVertex e) { return positions[e][2] < zg - levelTolerance; })) {
      rejected[first] = true;
    }
  }
  std::vector<std::vector<IslandVertex>> candidates;
  std::unordered_map<IslandVertex, std::size_t> candidateOfFirst;
  for (std::size_t v = 0; v < joinable; ++v) {
    const IslandVertex first = islandRoot(parent, static_cast<IslandVertex>(v));
    if (rejected[first]) {
      continue;
    }
    if (first == v) {
      candidateOfFirst.emplace(first, candidates.size());
      candidates.emplace_back();
    }
    candidates[candidateOfFirst.at(first)].push_back(static_cast<IslandVertex>(v));
  }
  return candidates;
}

}  // namespace

std::optional<PrintFinding> Checker::islandFinding() const {
  const auto& positions = topology.positions();
  const double layer = profile.layerHeight.value;
  const double lowest = topology.minZ() + std::max(layer / 2.0, bedTolerance);
  // Only vertices a triangle can name join sets; any later one stands alone, touches no triangle and
  // so never hangs downwards.
  const std::size_t joinable = std::min<std::size_t>(positions.size(), std::size_t{1} << 32);
  LargeVector<IslandVertex> parent = islandLevels(topology, joinable);
  const std::vector<std::vector<IslandVertex>> candidates = islandCandidates(topology, parent, lowest);

  // Stamps instead of a set per candidate: triangle t was counted for candidate number seen[t].
  LargeVector<std::int64_t> seen;
  if (!candidates.empty()) {
    seen.assign(static_cast<std::size_t>(topology.triangleCount()), -1);
  }
  std::vector<PrintFinding::Region> islands;
  for (std::size_t number = 0; number < candidates.size(); ++number) {
    const std::vector<IslandVertex>& set = candidates[number];
    const double zg = positions[set.front()][2];
    double facing = 0.0;
    std::vector<std::int64_t> flatBottom;
    for (const IslandVertex v : set) {
      for (const std::int64_t t : topology.vertexTriangles(v)) {
        auto& stamp = seen[static_cast<std::size_t>(t)];
        if (stamp == static_cast<std::int64_t>(number)) {
          continue;
        }
        stamp = static_cast<std::int64_t>(number);
        const auto index = static_cast<std::size_t>(t);
        facing += topology.normals()[index][2] * topology.areas()[index];
        const auto& corners = topology.triangles()[index];
        if (std::all_of(corners.begin(), corners.end(),
                        [&](IslandVertex corner) { return std::abs(positions[corner][2] - zg) <= levelTolerance; })) {
          flatBottom.push_back(t);
        }
      }
    }
    if (!(facing < 0.0)) {
      continue;
    }
    const double height = roundedTo(zg - topology.minZ(), 0.1);
    if (flatBottom.empty()) {
      const Vector3& first = positions[set.front()];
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
