#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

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

// The solid angle of triangle a b c seen from p, after Van Oosterom and Strackee: positive where p
// lies on the triangle's inner side (an outward face seen from inside runs a b c counterclockwise).
double insideOutSolidAngle(const InsideOutPoint& p, const InsideOutPoint& a, const InsideOutPoint& b,
                           const InsideOutPoint& c) {
  const InsideOutPoint x = insideOutMinus(a, p);
  const InsideOutPoint y = insideOutMinus(b, p);
  const InsideOutPoint z = insideOutMinus(c, p);
  const double lx = insideOutLength(x);
  const double ly = insideOutLength(y);
  const double lz = insideOutLength(z);
  const double numerator = insideOutDot(x, insideOutCross(y, z));
  const double denominator = lx * ly * lz + insideOutDot(x, y) * lz + insideOutDot(y, z) * lx + insideOutDot(z, x) * ly;
  return 2.0 * std::atan2(numerator, denominator);
}

bool insideOutIndicesValid(const TriangleMesh& mesh) {
  const std::size_t vertexCount = mesh.vertices.size();
  for (const auto& t : mesh.triangles) {
    for (const std::uint32_t v : t) {
      if (v >= vertexCount) return false;
    }
  }
  return true;
}

// For each part (named by its root in `part`), whether it is inside out and lies in no solid.
// Only parts whose root `considered` marks are looked at, so that a caller that knows where a
// fault can be pays for the winding test of those parts alone.
std::vector<bool> insideOutPartsInNoSolid(const TriangleMesh& mesh, const std::vector<std::uint32_t>& part,
                                          const std::vector<bool>& considered) {
  const std::size_t vertexCount = mesh.vertices.size();
  // Each part's volume, measured from one of its own corners so that far coordinates lose nothing.
  std::vector<double> volume(vertexCount, 0.0);
  for (const auto& t : mesh.triangles) {
    const std::uint32_t r = part[t[0]];
    if (!considered[r]) continue;
    const InsideOutPoint& origin = mesh.vertices[r];
    volume[r] += insideOutDot(insideOutMinus(mesh.vertices[t[0]], origin),
                              insideOutCross(insideOutMinus(mesh.vertices[t[1]], origin),
                                             insideOutMinus(mesh.vertices[t[2]], origin))) /
                 6.0;
  }
  std::vector<bool> inNoSolid(vertexCount, false);
  if (std::none_of(volume.begin(), volume.end(), [](double v) { return v < 0.0; })) return inNoSolid;
  // The largest face of each part turned inside out, whose centre stands for the part.
  std::vector<double> largestArea(vertexCount, -1.0);
  std::vector<std::uint32_t> largestFace(vertexCount, 0);
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    const std::uint32_t r = part[t[0]];
    if (!considered[r] || !(volume[r] < 0.0)) continue;
    const InsideOutPoint& a = mesh.vertices[t[0]];
    const double area = insideOutLength(
        insideOutCross(insideOutMinus(mesh.vertices[t[1]], a), insideOutMinus(mesh.vertices[t[2]], a)));
    if (area > largestArea[r]) {
      largestArea[r] = area;
      largestFace[r] = f;
    }
  }
  for (std::uint32_t r = 0; r < vertexCount; ++r) {
    if (!considered[r] || part[r] != r || !(volume[r] < 0.0) || !(largestArea[r] > 0.0)) continue;
    const auto& face = mesh.triangles[largestFace[r]];
    InsideOutPoint centre{};
    for (int axis = 0; axis < 3; ++axis) {
      centre[axis] = (mesh.vertices[face[0]][axis] + mesh.vertices[face[1]][axis] + mesh.vertices[face[2]][axis]) / 3.0;
    }
    double angle = 0.0;
    for (const auto& t : mesh.triangles) {
      if (part[t[0]] == r) continue;
      angle += insideOutSolidAngle(centre, mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
    }
    const double winding = angle / (4.0 * std::numbers::pi);
    const double whole = std::round(winding);
    inNoSolid[r] = std::isfinite(winding) && std::abs(winding - whole) <= 0.25 && whole <= 0.0;
  }
  return inNoSolid;
}

}  // namespace

std::optional<TriangleMesh> InsideOutParts::removedFrom(const TriangleMesh& mesh) {
  if (!insideOutIndicesValid(mesh)) return std::nullopt;
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  const std::vector<bool> removed = insideOutPartsInNoSolid(mesh, part, std::vector<bool>(mesh.vertices.size(), true));
  if (std::find(removed.begin(), removed.end(), true) == removed.end()) return std::nullopt;
  TriangleMesh kept;
  kept.vertices = mesh.vertices;
  for (const auto& t : mesh.triangles) {
    if (!removed[part[t[0]]]) kept.triangles.push_back(t);
  }
  dropUnusedVertices(kept);
  return kept;
}

bool InsideOutParts::anyHolding(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices) {
  if (vertices.empty() || !insideOutIndicesValid(mesh)) return false;
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  std::vector<bool> considered(mesh.vertices.size(), false);
  bool any = false;
  for (const std::uint32_t v : vertices) {
    if (v >= part.size()) continue;
    considered[part[v]] = true;
    any = true;
  }
  if (!any) return false;
  const std::vector<bool> inNoSolid = insideOutPartsInNoSolid(mesh, part, considered);
  return std::find(inNoSolid.begin(), inNoSolid.end(), true) != inNoSolid.end();
}

}  // namespace zelto::meshlib
