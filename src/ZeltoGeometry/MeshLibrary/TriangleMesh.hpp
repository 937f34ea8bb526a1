#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace zelto::meshlib {

// The adapter's own solid representation: a closed, outward-oriented triangle mesh in double
// precision. An empty solid has no triangles.
struct TriangleMesh {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;
};

// A condition as 0 or 1, for tests combined with `&` without a branch each in hot loops (as
// integers, so that no compiler reads the `&` as a slip for `&&`).
inline unsigned bitOf(bool condition) { return static_cast<unsigned>(condition); }

// Whether a triangle's corners are three distinct vertices of a mesh of `vertexCount` vertices.
// Every call checks thousands of triangles: the six tests take no branch each.
inline bool isProperTriangle(const std::array<std::uint32_t, 3>& t, std::size_t vertexCount) {
  return (bitOf(t[0] < vertexCount) & bitOf(t[1] < vertexCount) & bitOf(t[2] < vertexCount) & bitOf(t[0] != t[1]) &
          bitOf(t[1] != t[2]) & bitOf(t[0] != t[2])) != 0;
}

// Drops the vertices no triangle uses, keeping the others in their order, and renumbers the
// triangles. Gives each old vertex's new index, or `kDroppedVertex`.
inline constexpr std::uint32_t kDroppedVertex = std::numeric_limits<std::uint32_t>::max();

inline std::vector<std::uint32_t> dropUnusedVertices(TriangleMesh& mesh) {
  std::vector<std::uint32_t> index(mesh.vertices.size(), kDroppedVertex);
  for (const auto& t : mesh.triangles) {
    for (const std::uint32_t v : t) index[v] = 0;
  }
  // In place: a kept vertex only moves down, and those before the first dropped one stay.
  std::uint32_t kept = 0;
  while (kept < mesh.vertices.size() && index[kept] != kDroppedVertex) {
    index[kept] = kept;
    ++kept;
  }
  // Nothing dropped: the triangles keep their numbers.
  if (kept == mesh.vertices.size()) return index;
  for (std::uint32_t v = kept; v < mesh.vertices.size(); ++v) {
    if (index[v] == kDroppedVertex) continue;
    index[v] = kept;
    mesh.vertices[kept++] = mesh.vertices[v];
  }
  mesh.vertices.resize(kept);
  for (auto& t : mesh.triangles) {
    for (std::uint32_t& v : t) v = index[v];
  }
  return index;
}

// Keeps the triangles whose mark (0 or 1) is `keep`, and those past the last mark, in their order, in
// place: the triangles before the first one dropped stay where they are.
inline void keepMarkedTriangles(std::vector<std::array<std::uint32_t, 3>>& triangles, const std::vector<char>& marks,
                                char keep) {
  const char drop = keep == 0 ? 1 : 0;
  auto kept = static_cast<std::size_t>(std::find(marks.begin(), marks.end(), drop) - marks.begin());
  for (std::size_t i = kept; i < triangles.size(); ++i) {
    if (i >= marks.size() || marks[i] == keep) triangles[kept++] = triangles[i];
  }
  triangles.resize(kept);
}

// Where each vertex's corners begin in a list of all corners grouped by vertex, with the end of the
// last at the back: the offsets of a counting sort of the corners by vertex. Given `kept`, a mark (0
// or 1) for each triangle, only the corners of the triangles marked 1 count.
inline std::vector<std::uint32_t> cornerStarts(const TriangleMesh& mesh, const std::vector<char>* kept = nullptr) {
  std::vector<std::uint32_t> start(mesh.vertices.size() + 1, 0);
  for (std::size_t f = 0; f < mesh.triangles.size(); ++f) {
    if (kept != nullptr && (*kept)[f] == 0) continue;
    for (const std::uint32_t v : mesh.triangles[f]) ++start[v + 1];
  }
  for (std::size_t v = 0; v + 1 < start.size(); ++v) start[v + 1] += start[v];
  return start;
}

// The element that stands for v's set in a forest of sets (each element's parent, a root its
// own), halving the path to it on the way.
inline std::uint32_t rootOf(std::vector<std::uint32_t>& parent, std::uint32_t v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

// For each vertex, the vertex that stands for its part: the vertices joined through shared
// triangles, each part named by its first vertex.
inline std::vector<std::uint32_t> vertexParts(const TriangleMesh& mesh) {
  std::vector<std::uint32_t> part(mesh.vertices.size());
  std::iota(part.begin(), part.end(), 0U);
  for (const auto& t : mesh.triangles) {
    // Each root is the least vertex of its set, and each parent comes before its child: the trees
    // of a mesh numbered along its surface stay shallow, and the walks up them short.
    const std::uint32_t a = rootOf(part, t[0]);
    const std::uint32_t b = rootOf(part, t[1]);
    const std::uint32_t c = rootOf(part, t[2]);
    const std::uint32_t root = std::min(a, std::min(b, c));
    part[a] = part[b] = part[c] = root;
  }
  // A parent before its child has its root already.
  for (std::uint32_t v = 0; v < part.size(); ++v) part[v] = part[part[v]];
  return part;
}

// Whether some vertex of a closed mesh, every edge of which two triangles share, joins more than one
// fan of triangles: the surface touches itself there, and a surface mesh cannot hold it. Where
// `only` is given, only the fans of those vertices are looked at: a caller that knows every other
// vertex to have only faces of the single fan at its place in another closed mesh pays for the few
// that changed. (In a closed mesh such a vertex has that whole fan, and nothing else.)
inline bool hasPinchedVertex(const TriangleMesh& mesh, const std::vector<std::uint32_t>* only = nullptr) {
  constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  // The vertices looked at, by their rank among them.
  std::vector<std::uint32_t> rank;
  std::size_t looked = mesh.vertices.size();
  if (only != nullptr) {
    rank.assign(mesh.vertices.size(), kNone);
    looked = 0;
    for (const std::uint32_t v : *only) {
      if (v < rank.size() && rank[v] == kNone) rank[v] = static_cast<std::uint32_t>(looked++);
    }
  }
  const auto rankOf = [&](std::uint32_t v) { return only != nullptr ? rank[v] : v; };
  std::vector<std::uint32_t> start(looked + 1, 0);
  for (const auto& t : mesh.triangles) {
    for (const std::uint32_t v : t) {
      if (rankOf(v) != kNone) ++start[rankOf(v) + 1];
    }
  }
  for (std::size_t r = 0; r < looked; ++r) start[r + 1] += start[r];
  // Each corner as the vertex its triangle goes on to and the one it comes back from.
  std::vector<std::array<std::uint32_t, 2>> corners(start.back());
  std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
  for (const auto& t : mesh.triangles) {
    for (int c = 0; c < 3; ++c) {
      if (rankOf(t[c]) != kNone) corners[filled[rankOf(t[c])]++] = {t[(c + 1) % 3], t[(c + 2) % 3]};
    }
  }
  // Around a vertex, the corner going on to w is followed by the one going on to where it comes back
  // from: `onward[w]`, written for the vertex `owner[w]` names (by its rank). Fans of thousands of
  // slivers then cost no more than small ones.
  std::vector<std::uint32_t> onward(mesh.vertices.size());
  std::vector<std::uint32_t> owner(mesh.vertices.size(), kNone);
  for (std::uint32_t r = 0; r < looked; ++r) {
    const std::uint32_t first = start[r];
    const std::uint32_t count = start[r + 1] - first;
    if (count == 0) continue;
    for (std::uint32_t k = first; k < first + count; ++k) {
      const auto [to, back] = corners[k];
      // An edge leaving twice: no single fan.
      if (owner[to] == r) return true;
      owner[to] = r;
      onward[to] = back;
    }
    // Around the fan from the first corner: one that closes before taking every corner leaves
    // another.
    const std::uint32_t origin = corners[first][0];
    std::uint32_t at = origin;
    std::uint32_t taken = 0;
    do {
      if (owner[at] != r) return true;
      at = onward[at];
      ++taken;
    } while (at != origin && taken <= count);
    if (taken != count) return true;
  }
  return false;
}

}  // namespace zelto::meshlib
