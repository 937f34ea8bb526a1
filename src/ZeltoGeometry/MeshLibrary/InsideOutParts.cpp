#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMeshMeasures.hpp"

namespace zelto::meshlib {

namespace {

using InsideOutPoint = std::array<double, 3>;

InsideOutPoint insideOutMinus(const InsideOutPoint& a, const InsideOutPoint& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

InsideOutPoint insideOutCross(const InsideOutPoint& a, const InsideOutPoint& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double insideOutDot(const InsideOutPoint& a, const InsideOutPoint& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double insideOutLength(const InsideOutPoint& a) { return std::sqrt(insideOutDot(a, a)); }

bool insideOutIndicesValid(const TriangleMesh& mesh) {
  const std::size_t vertexCount = mesh.vertices.size();
  for (const auto& t : mesh.triangles) {
    for (const std::uint32_t v : t) {
      if (v >= vertexCount) return false;
    }
  }
  return true;
}

// How many times the faces of a closed part wind around `p`, counted along the ray from `p` toward
// +x: +1 where the ray leaves through a face, -1 where it enters. Exact, and far cheaper than
// summing solid angles. Nothing where the ray meets an edge or a corner of a face or `p` lies on
// one: the solid angles decide there.
std::optional<int> rayWinding(const TriangleMesh& mesh, const std::vector<std::uint32_t>& faces,
                              const InsideOutPoint& p) {
  int winding = 0;
  for (const std::uint32_t f : faces) {
    const auto& t = mesh.triangles[f];
    const InsideOutPoint& a = mesh.vertices[t[0]];
    const InsideOutPoint& b = mesh.vertices[t[1]];
    const InsideOutPoint& c = mesh.vertices[t[2]];
    if (std::max({a[0], b[0], c[0]}) < p[0]) continue;
    if (p[1] < std::min({a[1], b[1], c[1]}) || p[1] > std::max({a[1], b[1], c[1]}) ||
        p[2] < std::min({a[2], b[2], c[2]}) || p[2] > std::max({a[2], b[2], c[2]})) {
      continue;
    }
    // Where p lies seen along x: the signs of the triangles it makes with each side.
    const std::array<int, 3> sides{PerturbedPredicates::crossComponent(a, b, a, p, 0),
                                   PerturbedPredicates::crossComponent(b, c, b, p, 0),
                                   PerturbedPredicates::crossComponent(c, a, c, p, 0)};
    const bool positive = std::find(sides.begin(), sides.end(), 1) != sides.end();
    const bool negative = std::find(sides.begin(), sides.end(), -1) != sides.end();
    if (positive && negative) continue;
    if (!positive && !negative) return std::nullopt;
    if (std::find(sides.begin(), sides.end(), 0) != sides.end()) return std::nullopt;
    // Inside the face seen along x; the face's normal has the sign `facing` along x.
    const int facing = sides[0];
    const int side = PerturbedPredicates::orient(a, b, c, p);
    if (side == 0) return std::nullopt;
    if (side != facing) winding += facing;
  }
  return winding;
}

// For each part (named by its root in `part`), whether it bounds nothing. Only parts whose root
// `considered` marks are tested, so that a caller that knows where a fault can be pays for the
// winding test of those parts alone; the others count only as the rest that winds around them.
std::vector<bool> partsBoundingNothing(const TriangleMesh& mesh, const std::vector<std::uint32_t>& part,
                                       const std::vector<bool>& considered) {
  const std::size_t vertexCount = mesh.vertices.size();
  std::vector<bool> boundsNothing(vertexCount, false);
  // Each part's volume, measured from one of its own corners so that far coordinates lose nothing.
  std::vector<double> volume(vertexCount, 0.0);
  std::vector<std::uint32_t> faceCount(vertexCount, 0);
  std::vector<std::uint32_t> roots;
  for (const auto& t : mesh.triangles) {
    const std::uint32_t r = part[t[0]];
    if (faceCount[r]++ == 0) roots.push_back(r);
    const InsideOutPoint& origin = mesh.vertices[r];
    volume[r] += insideOutDot(insideOutMinus(mesh.vertices[t[0]], origin),
                              insideOutCross(insideOutMinus(mesh.vertices[t[1]], origin),
                                             insideOutMinus(mesh.vertices[t[2]], origin))) /
                 6.0;
  }
  // A solid of one part, facing outward, is the common case and sound.
  if (roots.size() == 1 && volume[roots.front()] > 0.0) return boundsNothing;
  // Each part's largest face, whose centre stands for the part, its faces, and its extreme corners
  // along each axis (lowest x, highest x, lowest y, ...), which span its box.
  std::vector<double> largestArea(vertexCount, -1.0);
  std::vector<std::uint32_t> largestFace(vertexCount, 0);
  std::vector<std::array<std::uint32_t, 6>> extremes(vertexCount);
  std::vector<std::vector<std::uint32_t>> facesOf(vertexCount);
  for (const std::uint32_t r : roots) facesOf[r].reserve(faceCount[r]);
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    const std::uint32_t r = part[t[0]];
    if (facesOf[r].empty()) extremes[r].fill(t[0]);
    facesOf[r].push_back(f);
    const InsideOutPoint& a = mesh.vertices[t[0]];
    const double area =
        insideOutLength(insideOutCross(insideOutMinus(mesh.vertices[t[1]], a), insideOutMinus(mesh.vertices[t[2]], a)));
    if (area > largestArea[r]) {
      largestArea[r] = area;
      largestFace[r] = f;
    }
    for (const std::uint32_t v : t) {
      for (std::size_t axis = 0; axis < 3; ++axis) {
        std::uint32_t& lowest = extremes[r][2 * axis];
        std::uint32_t& highest = extremes[r][2 * axis + 1];
        if (mesh.vertices[v][axis] < mesh.vertices[lowest][axis]) lowest = v;
        if (mesh.vertices[v][axis] > mesh.vertices[highest][axis]) highest = v;
      }
    }
  }
  // How many times the parts other than `r` wind around `p`, where that is a clear whole number. A
  // closed part winds around no point outside its box.
  const auto windingOfOthers = [&](std::uint32_t r, const InsideOutPoint& p) -> std::optional<double> {
    double winding = 0.0;
    for (const std::uint32_t other : roots) {
      if (other == r) continue;
      const auto& e = extremes[other];
      bool inBox = true;
      for (std::size_t axis = 0; axis < 3; ++axis) {
        inBox = inBox && mesh.vertices[e[2 * axis]][axis] <= p[axis] && p[axis] <= mesh.vertices[e[2 * axis + 1]][axis];
      }
      if (!inBox) continue;
      if (const std::optional<int> crossed = rayWinding(mesh, facesOf[other], p)) {
        winding += *crossed;
        continue;
      }
      double angle = 0.0;
      for (const std::uint32_t f : facesOf[other]) {
        const auto& t = mesh.triangles[f];
        angle += solidAngleOf(p, mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
      }
      winding += angle / (4.0 * std::numbers::pi);
    }
    const double whole = std::round(winding);
    if (!std::isfinite(winding) || std::abs(winding - whole) > 0.25) return std::nullopt;
    return whole;
  };
  for (const std::uint32_t r : roots) {
    if (!considered[r] || volume[r] == 0.0 || !std::isfinite(volume[r]) || !(largestArea[r] > 0.0)) continue;
    const auto& face = mesh.triangles[largestFace[r]];
    InsideOutPoint centre{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      centre[axis] = (mesh.vertices[face[0]][axis] + mesh.vertices[face[1]][axis] + mesh.vertices[face[2]][axis]) / 3.0;
    }
    const std::optional<double> winding = windingOfOthers(r, centre);
    const double sound = volume[r] > 0.0 ? 0.0 : 1.0;
    if (!winding || *winding == sound) continue;
    // A part that crosses the rest lies in places wound around differently, and removing it would
    // change the solid: its extreme corners are wound around as its face is, or it stays. (A mesh
    // free of crossings passes at once.)
    const bool oneWinding = std::all_of(extremes[r].begin(), extremes[r].end(), [&](std::uint32_t v) {
      return windingOfOthers(r, mesh.vertices[v]) == winding;
    });
    if (!oneWinding) continue;
    boundsNothing[r] = true;
  }
  return boundsNothing;
}

}  // namespace

std::optional<TriangleMesh> InsideOutParts::removedFrom(const TriangleMesh& mesh) {
  if (!insideOutIndicesValid(mesh)) return std::nullopt;
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  const std::vector<bool> removed = partsBoundingNothing(mesh, part, std::vector<bool>(mesh.vertices.size(), true));
  if (std::find(removed.begin(), removed.end(), true) == removed.end()) return std::nullopt;
  TriangleMesh kept;
  kept.vertices = mesh.vertices;
  for (const auto& t : mesh.triangles) {
    if (!removed[part[t[0]]]) kept.triangles.push_back(t);
  }
  dropUnusedVertices(kept);
  return kept;
}

InsideOutParts::Found InsideOutParts::find(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices) {
  if (!insideOutIndicesValid(mesh)) return Found::none;
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  const std::vector<bool> boundsNothing =
      partsBoundingNothing(mesh, part, std::vector<bool>(mesh.vertices.size(), true));
  if (std::find(boundsNothing.begin(), boundsNothing.end(), true) == boundsNothing.end()) return Found::none;
  for (const std::uint32_t v : vertices) {
    if (v < part.size() && boundsNothing[part[v]]) return Found::holding;
  }
  return Found::elsewhere;
}

}  // namespace zelto::meshlib
