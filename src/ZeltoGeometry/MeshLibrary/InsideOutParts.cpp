#include "ZeltoGeometry/MeshLibrary/InsideOutParts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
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

// The cross product of face t's sides from its first corner: its normal, as long as twice its area.
InsideOutPoint insideOutNormal(const TriangleMesh& mesh, const std::array<std::uint32_t, 3>& t) {
  const InsideOutPoint& a = mesh.vertices[t[0]];
  return insideOutCross(insideOutMinus(mesh.vertices[t[1]], a), insideOutMinus(mesh.vertices[t[2]], a));
}

// The signed volume of the tetrahedron of face t and `origin`, from the face's normal: the
// determinant of the corners less the origin is that of the first corner less the origin and the
// sides from it.
double insideOutTetrahedron(const TriangleMesh& mesh, const std::array<std::uint32_t, 3>& t,
                            const InsideOutPoint& normal, const InsideOutPoint& origin) {
  return insideOutDot(insideOutMinus(mesh.vertices[t[0]], origin), normal) / 6.0;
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

// The box of each of the given faces, in their order: a part's faces are tested against a ray from
// each part its box holds, and most lie clear of it.
std::vector<MeshBox> insideOutBoxes(const TriangleMesh& mesh, std::span<const std::uint32_t> faces) {
  std::vector<MeshBox> boxes;
  boxes.reserve(faces.size());
  for (const std::uint32_t f : faces) boxes.push_back(MeshBox::ofTriangle(mesh, mesh.triangles[f]));
  return boxes;
}

// How many times the faces of a closed part wind around `p`, counted along the ray from `p` toward
// +`axis`: +1 where the ray leaves through a face, -1 where it enters. Exact, and far cheaper than
// summing solid angles. Nothing where the ray meets an edge or a corner of a face or `p` lies on
// one: another axis, or the solid angles, decide there. `boxes` holds the faces' boxes.
std::optional<int> rayWinding(const TriangleMesh& mesh, std::span<const std::uint32_t> faces,
                              std::span<const MeshBox> boxes, const InsideOutPoint& p, int axis) {
  const int i = (axis + 1) % 3;
  const int j = (axis + 2) % 3;
  int winding = 0;
  for (std::size_t n = 0; n < faces.size(); ++n) {
    const MeshBox& box = boxes[n];
    if (box.max[axis] < p[axis]) continue;
    if (p[i] < box.min[i] || p[i] > box.max[i] || p[j] < box.min[j] || p[j] > box.max[j]) continue;
    const auto& t = mesh.triangles[faces[n]];
    const InsideOutPoint& a = mesh.vertices[t[0]];
    const InsideOutPoint& b = mesh.vertices[t[1]];
    const InsideOutPoint& c = mesh.vertices[t[2]];
    // Where p lies seen along the axis: the signs of the triangles it makes with each side.
    const std::array<int, 3> sides{PerturbedPredicates::crossComponent(a, b, a, p, axis),
                                   PerturbedPredicates::crossComponent(b, c, b, p, axis),
                                   PerturbedPredicates::crossComponent(c, a, c, p, axis)};
    const bool positive = std::find(sides.begin(), sides.end(), 1) != sides.end();
    const bool negative = std::find(sides.begin(), sides.end(), -1) != sides.end();
    if (positive && negative) continue;
    if (!positive && !negative) return std::nullopt;
    if (std::find(sides.begin(), sides.end(), 0) != sides.end()) return std::nullopt;
    // Inside the face seen along the axis; the face's normal has the sign `facing` along it.
    const int facing = sides[0];
    const int side = PerturbedPredicates::orient(a, b, c, p);
    if (side == 0) return std::nullopt;
    if (side != facing) winding += facing;
  }
  return winding;
}

// A part of the mesh, named by its root in the mesh's parts, as the winding test reads it.
struct InsideOutPart {
  std::uint32_t root = 0;
  std::uint32_t faceCount = 0;
  double volume = 0.0;
  // Its largest face, whose centre stands for the part, by its cross product's squared length.
  double largestSquared = -1.0;
  std::uint32_t largestFace = 0;
  // Its extreme corners along each axis (lowest x, highest x, lowest y, ...), which span `box`.
  std::array<std::uint32_t, 6> extremes{};
  MeshBox box;
  std::uint32_t firstFace = 0;  // where its faces begin in the listing by part
};

// For each part (named by its root in `part`), whether it bounds nothing, and why. Only parts whose
// root `considered` marks are tested, so that a caller that knows where a fault can be pays for the
// winding test of those parts alone; the others count only as the rest that winds around them.
enum class Bounds : std::uint8_t { something, nothingFacingWrongly, nothingEnclosed };

std::vector<Bounds> partsBoundingNothing(const TriangleMesh& mesh, const std::vector<std::uint32_t>& part,
                                         const std::vector<bool>& considered) {
  constexpr std::uint32_t kNoPart = std::numeric_limits<std::uint32_t>::max();
  const std::size_t vertexCount = mesh.vertices.size();
  std::vector<Bounds> boundsNothing(vertexCount, Bounds::something);
  if (mesh.triangles.empty()) return boundsNothing;
  // A solid of one part, facing outward, is the common case and sound: its volume alone is read.
  // (A vertex no face uses stands for a part of its own, and only sends the mesh the long way.)
  std::size_t roots = 0;
  for (std::uint32_t v = 0; v < vertexCount; ++v) roots += part[v] == v ? 1 : 0;
  if (roots == 1) {
    const InsideOutPoint& origin = mesh.vertices[part[mesh.triangles.front()[0]]];
    double volume = 0.0;
    for (const auto& t : mesh.triangles) volume += insideOutTetrahedron(mesh, t, insideOutNormal(mesh, t), origin);
    if (volume > 0.0) return boundsNothing;
  }
  // Each part's volume (measured from its root, so that far coordinates lose nothing) and largest
  // face in one pass over the faces, its extreme corners and box in one over the vertices; then its
  // faces, listed by part where a ray needs them.
  std::vector<std::uint32_t> rankOf(vertexCount, kNoPart);
  std::vector<InsideOutPart> parts;
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    const std::uint32_t r = part[t[0]];
    if (rankOf[r] == kNoPart) {
      rankOf[r] = static_cast<std::uint32_t>(parts.size());
      InsideOutPart& added = parts.emplace_back();
      added.root = r;
      added.extremes.fill(r);
      added.box.min = added.box.max = mesh.vertices[r];
    }
    InsideOutPart& p = parts[rankOf[r]];
    ++p.faceCount;
    // The others count only as the rest, by their faces and box.
    if (!considered[r]) continue;
    const InsideOutPoint normal = insideOutNormal(mesh, t);
    p.volume += insideOutTetrahedron(mesh, t, normal, mesh.vertices[r]);
    const double squared = insideOutDot(normal, normal);
    if (squared > p.largestSquared) {
      p.largestSquared = squared;
      p.largestFace = f;
    }
  }
  // A vertex no face uses has a part of its own, which is not among `parts`.
  for (std::uint32_t v = 0; v < vertexCount; ++v) {
    if (rankOf[part[v]] == kNoPart) continue;
    InsideOutPart& p = parts[rankOf[part[v]]];
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const double x = mesh.vertices[v][axis];
      if (x < p.box.min[axis]) {
        p.box.min[axis] = x;
        p.extremes[2 * axis] = v;
      }
      if (x > p.box.max[axis]) {
        p.box.max[axis] = x;
        p.extremes[2 * axis + 1] = v;
      }
    }
  }
  for (std::size_t i = 1; i < parts.size(); ++i) parts[i].firstFace = parts[i - 1].firstFace + parts[i - 1].faceCount;
  // Most calls cast no ray: the faces are listed by part when one first does.
  std::vector<std::uint32_t> faces;
  const auto facesOf = [&](const InsideOutPart& p) {
    if (faces.empty()) {
      std::vector<std::uint32_t> fill(parts.size());
      for (std::size_t i = 0; i < parts.size(); ++i) fill[i] = parts[i].firstFace;
      faces.resize(mesh.triangles.size());
      for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) faces[fill[rankOf[part[mesh.triangles[f][0]]]]++] = f;
    }
    return std::span<const std::uint32_t>(faces.data() + p.firstFace, p.faceCount);
  };
  // The boxes of a part's faces, made when a ray first crosses its box.
  std::vector<std::vector<MeshBox>> boxes(parts.size());
  const auto boxesOf = [&](const InsideOutPart& p) -> std::span<const MeshBox> {
    std::vector<MeshBox>& made = boxes[static_cast<std::size_t>(&p - parts.data())];
    if (made.empty()) made = insideOutBoxes(mesh, facesOf(p));
    return made;
  };
  // How many times the parts other than `self` wind around `point`, where that is a clear whole
  // number. A closed part winds around no point outside its box.
  const auto windingOfOthers = [&](const InsideOutPart& self, const InsideOutPoint& point) -> std::optional<double> {
    double winding = 0.0;
    for (const InsideOutPart& other : parts) {
      if (&other == &self) continue;
      bool inBox = true;
      for (std::size_t axis = 0; axis < 3; ++axis) {
        inBox = inBox && other.box.min[axis] <= point[axis] && point[axis] <= other.box.max[axis];
      }
      if (!inBox) continue;
      // On a grid, a ray often runs along an edge of another part: another axis usually clears it.
      std::optional<int> crossed;
      for (int axis = 0; axis < 3 && !crossed; ++axis) {
        crossed = rayWinding(mesh, facesOf(other), boxesOf(other), point, axis);
      }
      if (crossed) {
        winding += *crossed;
        continue;
      }
      double angle = 0.0;
      for (const std::uint32_t f : facesOf(other)) {
        const auto& t = mesh.triangles[f];
        angle += solidAngleOf(point, mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]);
      }
      winding += angle / (4.0 * std::numbers::pi);
    }
    const double whole = std::round(winding);
    if (!std::isfinite(winding) || std::abs(winding - whole) > 0.25) return std::nullopt;
    return whole;
  };
  for (const InsideOutPart& p : parts) {
    if (!considered[p.root] || !std::isfinite(p.volume)) continue;
    // A part of several that encloses nothing bounds nothing, whichever way it faces.
    if (parts.size() > 1 && enclosesNothing(p.volume, p.box)) {
      boundsNothing[p.root] = Bounds::nothingEnclosed;
      continue;
    }
    if (p.volume == 0.0 || !(p.largestSquared > 0.0)) continue;
    const auto& face = mesh.triangles[p.largestFace];
    InsideOutPoint centre{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      centre[axis] = (mesh.vertices[face[0]][axis] + mesh.vertices[face[1]][axis] + mesh.vertices[face[2]][axis]) / 3.0;
    }
    const std::optional<double> winding = windingOfOthers(p, centre);
    const double sound = p.volume > 0.0 ? 0.0 : 1.0;
    if (!winding || *winding == sound) continue;
    // A part that crosses the rest lies in places wound around differently, and removing it would
    // change the solid: its extreme corners are wound around as its face is, or it stays. (A mesh
    // free of crossings passes at once.)
    const bool oneWinding = std::all_of(p.extremes.begin(), p.extremes.end(), [&](std::uint32_t v) {
      return windingOfOthers(p, mesh.vertices[v]) == winding;
    });
    if (!oneWinding) continue;
    boundsNothing[p.root] = Bounds::nothingFacingWrongly;
  }
  return boundsNothing;
}

}  // namespace

std::optional<TriangleMesh> InsideOutParts::removedFrom(const TriangleMesh& mesh) {
  if (!insideOutIndicesValid(mesh)) return std::nullopt;
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  const std::vector<Bounds> bounds = partsBoundingNothing(mesh, part, std::vector<bool>(mesh.vertices.size(), true));
  if (std::all_of(bounds.begin(), bounds.end(), [](Bounds b) { return b == Bounds::something; })) return std::nullopt;
  TriangleMesh kept;
  kept.vertices = mesh.vertices;
  for (const auto& t : mesh.triangles) {
    if (bounds[part[t[0]]] == Bounds::something) kept.triangles.push_back(t);
  }
  dropUnusedVertices(kept);
  return kept;
}

InsideOutParts::Found InsideOutParts::find(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices,
                                           const MeshBox* changed) {
  if (!insideOutIndicesValid(mesh)) return Found::none;
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  // Parts holding a given vertex are looked at wherever they lie: rounding can put a vertex made on
  // the box's side a hair outside it.
  std::vector<bool> considered(mesh.vertices.size(), changed == nullptr);
  if (changed != nullptr) {
    for (const std::uint32_t v : vertices) {
      if (v < part.size()) considered[part[v]] = true;
    }
    for (const auto& t : mesh.triangles) {
      if (!considered[part[t[0]]] && MeshBox::ofTriangle(mesh, t).meets(*changed)) considered[part[t[0]]] = true;
    }
  }
  const std::vector<Bounds> bounds = partsBoundingNothing(mesh, part, considered);
  if (std::all_of(bounds.begin(), bounds.end(), [](Bounds b) { return b == Bounds::something; })) return Found::none;
  for (const std::uint32_t v : vertices) {
    if (v < part.size() && bounds[part[v]] == Bounds::nothingFacingWrongly) return Found::holding;
  }
  return Found::elsewhere;
}

}  // namespace zelto::meshlib
