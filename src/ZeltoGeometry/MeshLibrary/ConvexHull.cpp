#include "ZeltoGeometry/MeshLibrary/ConvexHull.hpp"

#include <CGAL/Convex_hull_traits_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/convex_hull_3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/StatusCodes.hpp"

namespace zelto::meshlib {

namespace {

// A hull only selects input points and decides orientations, so exact predicates over doubles
// are enough: no coordinate is ever constructed.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point3 = Kernel::Point_3;
// Hull traits whose planes are point triples, so that every side test is an exact predicate.
using Traits = CGAL::Convex_hull_traits_3<Kernel, CGAL::Default, CGAL::Tag_true>;

// True when the points span a volume, decided with exact predicates so that the hull is only
// asked for when it can be closed.
bool spansVolume(const std::vector<Point3>& points) {
  std::size_t second = 1;
  while (second < points.size() && points[second] == points[0]) ++second;
  if (second >= points.size()) return false;
  std::size_t third = second + 1;
  while (third < points.size() && CGAL::collinear(points[0], points[second], points[third])) ++third;
  if (third >= points.size()) return false;
  for (std::size_t i = third + 1; i < points.size(); ++i) {
    if (CGAL::orientation(points[0], points[second], points[third], points[i]) != CGAL::COPLANAR) return true;
  }
  return false;
}

using Triangle = std::array<std::uint32_t, 3>;

// The hull's flat sides: groups of triangles joined across edges whose neighbours lie in their
// plane.
std::vector<std::size_t> sideOfEachTriangle(
    const std::vector<Point3>& points, const std::vector<Triangle>& triangles,
    const std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t>& edges) {
  std::vector<std::size_t> parent(triangles.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  const auto find = [&parent](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const Triangle& tri = triangles[t];
    for (int k = 0; k < 3; ++k) {
      const auto across = edges.find({tri[(k + 1) % 3], tri[k]});
      if (across == edges.end()) continue;
      const Triangle& other = triangles[across->second];
      for (std::uint32_t corner : other) {
        if (corner != tri[0] && corner != tri[1] && corner != tri[2]) {
          if (CGAL::orientation(points[tri[0]], points[tri[1]], points[tri[2]], points[corner]) == CGAL::COPLANAR) {
            parent[find(t)] = find(across->second);
          }
          break;
        }
      }
    }
  }
  std::vector<std::size_t> sides(triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) sides[t] = find(t);
  return sides;
}

// The corners of one flat side in winding order, without the points that lie on its edges;
// nothing when its outline is not a single loop.
std::optional<std::vector<std::uint32_t>> cornersOfSide(
    const std::vector<Point3>& points, const std::vector<Triangle>& triangles, const std::vector<std::size_t>& sides,
    const std::vector<std::size_t>& members,
    const std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t>& edges) {
  std::map<std::uint32_t, std::uint32_t> next;
  for (std::size_t t : members) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t from = triangles[t][k];
      const std::uint32_t to = triangles[t][(k + 1) % 3];
      const auto across = edges.find({to, from});
      if (across != edges.end() && sides[across->second] == sides[t]) continue;
      if (!next.emplace(from, to).second) return std::nullopt;
    }
  }
  if (next.size() < 3) return std::nullopt;
  std::vector<std::uint32_t> loop;
  std::uint32_t at = next.begin()->first;
  for (std::size_t step = 0; step < next.size(); ++step) {
    loop.push_back(at);
    const auto found = next.find(at);
    if (found == next.end()) return std::nullopt;
    at = found->second;
  }
  if (at != loop.front()) return std::nullopt;
  std::vector<std::uint32_t> corners;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const std::uint32_t before = loop[(i + loop.size() - 1) % loop.size()];
    const std::uint32_t after = loop[(i + 1) % loop.size()];
    if (!CGAL::collinear(points[before], points[loop[i]], points[after])) corners.push_back(loop[i]);
  }
  if (corners.size() < 3) return std::nullopt;
  return corners;
}

// The hull rebuilt from its geometry alone: each flat side fanned from its lowest corner, the
// vertices in lexicographic order and the triangles sorted. The hull algorithm triangulates flat
// sides, and may keep points lying on them, in an order that follows the memory addresses of its
// own data, so that equal points gave differently triangulated hulls from one run to the next.
// Nothing when the sides do not close into loops; the hull is then kept as it was built.
std::optional<TriangleMesh> canonicalHull(const std::vector<Point3>& points, const std::vector<Triangle>& triangles) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> edges;
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    for (int k = 0; k < 3; ++k) {
      if (!edges.emplace(std::pair{triangles[t][k], triangles[t][(k + 1) % 3]}, t).second) return std::nullopt;
    }
  }
  const std::vector<std::size_t> sides = sideOfEachTriangle(points, triangles, edges);
  std::map<std::size_t, std::vector<std::size_t>> members;
  for (std::size_t t = 0; t < triangles.size(); ++t) members[sides[t]].push_back(t);
  std::vector<Triangle> fans;
  for (const auto& [side, group] : members) {
    const std::optional<std::vector<std::uint32_t>> corners = cornersOfSide(points, triangles, sides, group, edges);
    if (!corners) return std::nullopt;
    const auto lowest = std::min_element(corners->begin(), corners->end(), [&points](std::uint32_t a, std::uint32_t b) {
      return CGAL::compare_xyz(points[a], points[b]) == CGAL::SMALLER;
    });
    std::vector<std::uint32_t> ring(lowest, corners->end());
    ring.insert(ring.end(), corners->begin(), lowest);
    // A strip zigzagging across the side: long flat sides (the caps of cylinders) get no fan of
    // slivers from one corner.
    std::size_t low = 0;
    std::size_t high = ring.size() - 1;
    for (bool fromLow = true; high - low > 1; fromLow = !fromLow) {
      if (fromLow) {
        fans.push_back({ring[low], ring[low + 1], ring[high]});
        ++low;
      } else {
        fans.push_back({ring[low], ring[high - 1], ring[high]});
        --high;
      }
    }
  }
  std::vector<std::uint32_t> used;
  for (const Triangle& t : fans) used.insert(used.end(), t.begin(), t.end());
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  std::sort(used.begin(), used.end(), [&points](std::uint32_t a, std::uint32_t b) {
    return CGAL::compare_xyz(points[a], points[b]) == CGAL::SMALLER;
  });
  std::vector<std::uint32_t> rank(points.size(), 0);
  TriangleMesh mesh;
  for (std::size_t i = 0; i < used.size(); ++i) {
    rank[used[i]] = static_cast<std::uint32_t>(i);
    mesh.vertices.push_back({points[used[i]].x(), points[used[i]].y(), points[used[i]].z()});
  }
  for (Triangle t : fans) {
    for (auto& corner : t) corner = rank[corner];
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    mesh.triangles.push_back(t);
  }
  std::sort(mesh.triangles.begin(), mesh.triangles.end());
  return mesh;
}

}  // namespace

SolidResult convexHull(const std::vector<std::array<double, 3>>& points) {
  if (points.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many points");
  std::vector<Point3> input;
  input.reserve(points.size());
  for (const auto& p : points) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
      return SolidResult{TriangleMesh{}, statusNonFiniteVertex};
    }
    input.emplace_back(p[0], p[1], p[2]);
  }
  if (input.size() < 4 || !spansVolume(input)) return {};

  using Vertices = std::vector<Point3>;
  using Faces = std::vector<std::array<std::size_t, 3>>;
  Vertices hullVertices;
  Faces hullFaces;
  // Spelled out because the overload that writes vertices and faces would otherwise fall back to
  // the bare kernel as traits, whose hull planes are constructed in inexact doubles and lose points.
  CGAL::convex_hull_3<std::vector<Point3>::const_iterator, void, Vertices, Faces, Traits>(
      input.cbegin(), input.cend(), hullVertices, hullFaces, Traits());

  if (hullFaces.empty()) return {};

  SolidResult result;
  result.mesh.vertices.reserve(hullVertices.size());
  for (const Point3& p : hullVertices) result.mesh.vertices.push_back({p.x(), p.y(), p.z()});
  result.mesh.triangles.reserve(hullFaces.size());
  for (const auto& f : hullFaces) {
    result.mesh.triangles.push_back(
        {static_cast<std::uint32_t>(f[0]), static_cast<std::uint32_t>(f[1]), static_cast<std::uint32_t>(f[2])});
  }
  // CGAL winds the hull of exactly four points inward. The hull is consistently wound, so one face
  // and one vertex off its plane decide, exactly, whether it all faces inward.
  const auto& face = hullFaces.front();
  for (const Point3& p : hullVertices) {
    const CGAL::Orientation side =
        CGAL::orientation(hullVertices[face[0]], hullVertices[face[1]], hullVertices[face[2]], p);
    if (side == CGAL::COPLANAR) continue;
    if (side == CGAL::POSITIVE) {
      for (auto& t : result.mesh.triangles) std::swap(t[1], t[2]);
    }
    break;
  }
  if (std::optional<TriangleMesh> canonical = canonicalHull(hullVertices, result.mesh.triangles)) {
    result.mesh = std::move(*canonical);
  }
  return result;
}

}  // namespace zelto::meshlib
