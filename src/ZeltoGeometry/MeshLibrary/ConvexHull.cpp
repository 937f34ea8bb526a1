#include "ZeltoGeometry/MeshLibrary/ConvexHull.hpp"

#include <CGAL/Convex_hull_traits_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/convex_hull_3.h>

#include <cmath>
#include <cstddef>
#include <limits>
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
  return result;
}

}  // namespace zelto::meshlib
