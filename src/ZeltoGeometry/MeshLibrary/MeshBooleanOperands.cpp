// The operands as the Boolean core reads them: the edges of each face filed, the faces near the
// other operand, the boxes of its connected parts, and the centres the moved operand grows about.

#include "ZeltoGeometry/MeshLibrary/MeshBooleanCore.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/StarShapedCentre.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib::detail {

// A point inside each connected part, for each vertex: the mean of its vertices, moved off it by
// small odd shares of the part's size, or a point the part is star-shaped about. The mean of a box or a cylinder lies
// on the lines and planes of its symmetry, where the contacts of parts drawn on a grid are; scaled about such a point,
// two crossings often stay at one place and only the translation tells them apart.
std::vector<CorePoint> coreCentres(const CoreOperand& operand) {
  const std::size_t count = operand.mesh->vertices.size();
  std::vector<std::uint32_t> part(count, kCoreNone);
  std::vector<CorePoint> sums;
  std::vector<std::uint32_t> stack;
  for (std::uint32_t seed = 0; seed < count; ++seed) {
    if (part[seed] != kCoreNone) continue;
    const auto index = static_cast<std::uint32_t>(sums.size());
    CorePoint sum{0, 0, 0};
    double members = 0;
    MeshBox box;
    part[seed] = index;
    stack.push_back(seed);
    while (!stack.empty()) {
      const std::uint32_t v = stack.back();
      stack.pop_back();
      for (int i = 0; i < 3; ++i) sum[i] += operand.point(v)[i];
      ++members;
      box.add(operand.point(v));
      for (std::uint32_t k = operand.vertexEdgeStart[v]; k < operand.vertexEdgeStart[v + 1]; ++k) {
        const CoreEdge& e = operand.edges[operand.vertexEdges[k]];
        const std::uint32_t w = e[0] == v ? e[1] : e[0];
        if (part[w] == kCoreNone) {
          part[w] = index;
          stack.push_back(w);
        }
      }
    }
    constexpr std::array<double, 3> kOffCentre{0.071, 0.113, 0.097};
    CorePoint centre{};
    for (int i = 0; i < 3; ++i) centre[i] = sum[i] / members + kOffCentre[i] * (box.max[i] - box.min[i]);
    sums.push_back(centre);
  }
  // A part not star-shaped about that point (a fillet, an inner corner) often is about another:
  // the contacts are then still decided by a growth of the whole part.
  std::vector<std::vector<std::uint32_t>> faces(sums.size());
  for (std::uint32_t f = 0; f < operand.mesh->triangles.size(); ++f) {
    faces[part[operand.mesh->triangles[f][0]]].push_back(f);
  }
  for (std::size_t p = 0; p < sums.size(); ++p) {
    if (const std::optional<CorePoint> centre = StarShapedCentre::find(*operand.mesh, faces[p], sums[p])) {
      sums[p] = *centre;
    }
  }
  std::vector<CorePoint> centres(count);
  for (std::size_t v = 0; v < count; ++v) centres[v] = sums[part[v]];
  return centres;
}

// Each side of the faces under its lower vertex (a counting sort), as one key: the higher vertex,
// then whether the side runs up from the lower one, then the face and the side (3 f + k), which order
// a small group by a plain integer sort. `end[v]` is where the group of vertex v ends. A side beyond
// the mesh or from a vertex to itself is refused. The way a side runs is in its key because checks
// read it for every side, and the face it would be read from lies anywhere in the mesh. Where `filed`
// is given, only the sides of the faces it lists (in increasing order) are filed, and the caller has
// checked every face: a large mesh is then read only where it is filed.
std::unique_ptr<std::uint64_t[]> coreSidesByLowerVertex(const TriangleMesh& mesh, std::vector<std::uint32_t>& end,
                                                        const std::vector<std::uint32_t>* filed) {
  const std::size_t vertexCount = mesh.vertices.size();
  if (vertexCount >= kCoreNone || mesh.triangles.size() >= kCoreSideRunsUp / 3)
    throw CoreFailure{MeshBooleanFailure::invalidOperand};
  std::vector<std::uint32_t>& start = end;
  start.assign(vertexCount + 1, 0);
  // Every face, or the listed ones.
  const auto forEachFiled = [&mesh, filed](const auto& visit) {
    if (filed == nullptr) {
      for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) visit(f);
    } else {
      for (const std::uint32_t f : *filed) visit(f);
    }
  };
  forEachFiled([&](std::uint32_t f) {
    const auto& t = mesh.triangles[f];
    if (filed == nullptr && !isProperTriangle(t, vertexCount)) throw CoreFailure{MeshBooleanFailure::invalidOperand};
    for (std::uint32_t k = 0; k < 3; ++k) ++start[std::min(t[k], t[(k + 1) % 3]) + 1];
  });
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::unique_ptr<std::uint64_t[]> sides(new std::uint64_t[start.back()]);
  forEachFiled([&](std::uint32_t f) {
    const auto& t = mesh.triangles[f];
    for (std::uint32_t k = 0; k < 3; ++k) {
      const std::uint32_t a = t[k];
      const std::uint32_t b = t[(k + 1) % 3];
      sides[start[std::min(a, b)]++] =
          (static_cast<std::uint64_t>(std::max(a, b)) << 32) | (a < b ? kCoreSideRunsUp : 0) | (3 * f + k);
    }
  });
  return sides;
}

namespace {

// Sorts the few sides from one vertex in place. Most vertices have a handful, for which std::sort
// moves each new least key down with a call to memmove; fans of many slivers still take std::sort.
void coreSortSides(std::uint64_t* begin, std::uint64_t* end) {
  constexpr std::ptrdiff_t kFewSides = 16;
  if (end - begin > kFewSides) {
    std::sort(begin, end);
    return;
  }
  for (std::uint64_t* i = begin + 1; i < end; ++i) {
    const std::uint64_t key = *i;
    std::uint64_t* j = i;
    for (; j > begin && *(j - 1) > key; --j) *j = *(j - 1);
    *j = key;
  }
}

// Files the edges of a closed, oriented manifold, which uses each edge exactly twice, once in each
// direction: `edges` ordered by (lower vertex, higher vertex) and the edge of each face's sides.
// Anything else is refused. Where `filed` is given, the mesh is known to be such a manifold and only
// the faces it lists get their edges: a side whose other face is not filed stands alone.
void coreFileEdges(const TriangleMesh& mesh, std::vector<CoreEdge>& edges,
                   std::vector<std::array<std::uint32_t, 3>>& faceEdges,
                   const std::vector<std::uint32_t>* filed = nullptr) {
  std::vector<std::uint32_t> start;
  const std::unique_ptr<std::uint64_t[]> sides = coreSidesByLowerVertex(mesh, start, filed);
  const std::size_t vertexCount = mesh.vertices.size();
  faceEdges.resize(mesh.triangles.size());
  edges.clear();
  edges.reserve(filed == nullptr ? 3 * mesh.triangles.size() / 2 : start.back());
  std::uint32_t begin = 0;
  for (std::uint32_t low = 0; low < vertexCount; ++low) {
    const std::uint32_t end = start[low];
    coreSortSides(sides.get() + begin, sides.get() + end);
    if (filed == nullptr && (end - begin) % 2 != 0) throw CoreFailure{MeshBooleanFailure::invalidOperand};
    for (std::uint32_t i = begin; i < end;) {
      const std::uint64_t x = sides[i];
      const auto high = static_cast<std::uint32_t>(x >> 32);
      const auto edge = static_cast<std::uint32_t>(edges.size());
      edges.push_back({low, high});
      faceEdges[coreSideOf(x) / 3][coreSideOf(x) % 3] = edge;
      const bool paired = i + 1 < end && static_cast<std::uint32_t>(sides[i + 1] >> 32) == high;
      if (!paired) {
        if (filed == nullptr) throw CoreFailure{MeshBooleanFailure::invalidOperand};
        ++i;
        continue;
      }
      const std::uint64_t y = sides[i + 1];
      const bool third = i + 2 < end && static_cast<std::uint32_t>(sides[i + 2] >> 32) == high;
      if (coreSideRunsUp(x) == coreSideRunsUp(y) || third) throw CoreFailure{MeshBooleanFailure::invalidOperand};
      faceEdges[coreSideOf(y) / 3][coreSideOf(y) % 3] = edge;
      i += 2;
    }
    begin = end;
  }
}

}  // namespace

// The boxes of the mesh's connected parts, where it has more than one and no more than a few (each
// face then meets a few boxes at most); otherwise none.
std::vector<MeshBox> corePartBoxes(const TriangleMesh& mesh) {
  constexpr std::size_t kMostParts = 8;
  const std::vector<std::uint32_t> part = vertexParts(mesh);
  std::vector<std::uint32_t> slot(mesh.vertices.size(), kCoreNone);
  std::vector<MeshBox> boxes;
  for (const auto& t : mesh.triangles) {
    for (const std::uint32_t v : t) {
      std::uint32_t& at = slot[part[v]];
      if (at == kCoreNone) {
        if (boxes.size() == kMostParts) return {};
        at = static_cast<std::uint32_t>(boxes.size());
        boxes.emplace_back();
      }
      boxes[at].add(mesh.vertices[v]);
    }
  }
  if (boxes.size() < 2) boxes.clear();
  return boxes;
}

namespace {

// Whether the box meets `near`'s box and, where it has part boxes, one of them.
bool coreMeetsOperand(const MeshBox& box, const CoreOperand& near) {
  if (!box.meets(near.box)) return false;
  return near.partBoxes.empty() || std::any_of(near.partBoxes.begin(), near.partBoxes.end(),
                                               [&box](const MeshBox& part) { return box.meets(part); });
}

// The faces of a closed, oriented manifold whose box meets the operand `near`, with their boxes,
// into `operand`, and the box of the whole. A face with all its corners beyond one side of `near`'s
// box misses it: its box is not made.
void coreFileNearFaces(CoreOperand& operand, const CoreOperand& nearOperand) {
  const MeshBox& near = nearOperand.box;
  const TriangleMesh& mesh = *operand.mesh;
  const std::size_t vertexCount = mesh.vertices.size();
  std::vector<unsigned char> beyond;
  near.sidesBeyondEach(mesh.vertices, beyond);
  // The box of the whole is that of the corners: of the vertices some face uses.
  std::vector<char> used(vertexCount, 0);
  operand.nearFaces.emplace();
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    const auto& t = mesh.triangles[f];
    used[t[0]] = used[t[1]] = used[t[2]] = 1;
    if (MeshBox::beyondOneSide(beyond, t)) continue;
    const MeshBox box = MeshBox::ofTriangle(mesh, t);
    if (!coreMeetsOperand(box, nearOperand)) continue;
    operand.nearFaces->push_back(f);
    operand.faceBoxes.push_back(box);
  }
  for (std::size_t v = 0; v < vertexCount; ++v) {
    if (used[v] != 0) operand.box.add(mesh.vertices[v]);
  }
}

}  // namespace

// An operand with its edges filed; where `near` (the other operand) is given, the mesh is the core's
// own earlier result (a closed, oriented manifold of proper triangles, whose points lie within the
// range the core takes) and only the faces whose box touches `near`'s box, or one of its part boxes,
// get their edges and their boxes (see CoreOperand::faceBoxes). A large operand that a small one
// meets is then read in full only to find the faces near it.
CoreOperand coreOperand(const TriangleMesh& mesh, bool moved, const CoreOperand* near) {
  CoreOperand operand;
  operand.mesh = &mesh;
  operand.moved = moved;
  if (near == nullptr) {
    for (const CorePoint& p : mesh.vertices) {
      for (const double x : p) {
        if (!(std::abs(x) <= kCoreLargestCoordinate)) throw CoreFailure{MeshBooleanFailure::invalidOperand};
      }
    }
    coreFileEdges(mesh, operand.edges, operand.faceEdges);
    operand.faceBoxes = MeshBox::ofFaces(mesh);
    operand.box = MeshBox::around(operand.faceBoxes);
  } else {
    coreFileNearFaces(operand, *near);
    coreFileEdges(mesh, operand.edges, operand.faceEdges, &*operand.nearFaces);
  }
  const std::size_t vertexCount = mesh.vertices.size();
  std::vector<std::uint32_t> degree(vertexCount + 1, 0);
  for (const CoreEdge& e : operand.edges) {
    ++degree[e[0] + 1];
    ++degree[e[1] + 1];
  }
  std::partial_sum(degree.begin(), degree.end(), degree.begin());
  operand.vertexEdgeStart = degree;
  operand.vertexEdges.resize(operand.edges.size() * 2);
  for (std::uint32_t e = 0; e < operand.edges.size(); ++e) {
    operand.vertexEdges[degree[operand.edges[e][0]]++] = e;
    operand.vertexEdges[degree[operand.edges[e][1]]++] = e;
  }
  return operand;
}

}  // namespace zelto::meshlib::detail
