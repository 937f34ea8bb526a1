// Combined by Booleans, a lofted band meets the part's walls face on face all around the section,
// corefinement's slowest case; drawn directly, the band costs one pass over the part's triangles.

#include "ZeltoGeometry/BandStitching.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshLibrary.hpp"

namespace zelto {

namespace {

using StitchPoint = Solid::RingPoint;
using StitchTriangle = Solid::Triangle;

// Vertices this close to the cut plane lie on it, so that no sliver is cut off next to them.
constexpr double stitchOnPlane = 1e-6;
// How far a point of the cut may lie from the section's edges: far above the rounding of the
// part's vertices, far below anything a printer shows.
constexpr double stitchTolerance = 1e-5;

struct StitchMeshRelease {
  void operator()(zb_mesh* mesh) const { zb_mesh_release(mesh); }
};

struct StitchMesh {
  std::vector<StitchPoint> vertices;
  std::vector<StitchTriangle> triangles;
};

std::optional<StitchMesh> stitchMeshOf(const Solid& part) {
  const std::unique_ptr<zb_mesh, StitchMeshRelease> exported{zb_mesh_create64(part.handle()->pointer())};
  if (!exported) return std::nullopt;
  const auto vertexCount = static_cast<std::size_t>(std::max(0, zb_mesh_vertex_count(exported.get())));
  const auto triangleCount = static_cast<std::size_t>(std::max(0, zb_mesh_triangle_count(exported.get())));
  std::vector<double> coordinates(3 * vertexCount);
  std::vector<std::uint32_t> indices(3 * triangleCount);
  zb_mesh_copy_vertices64(exported.get(), coordinates.data());
  zb_mesh_copy_triangles(exported.get(), indices.data());

  StitchMesh mesh;
  mesh.vertices.reserve(vertexCount);
  for (std::size_t i = 0; i < vertexCount; ++i) {
    mesh.vertices.push_back({coordinates[3 * i], coordinates[3 * i + 1], coordinates[3 * i + 2]});
  }
  mesh.triangles.reserve(triangleCount);
  for (std::size_t j = 0; j < triangleCount; ++j) {
    const StitchTriangle triangle{indices[3 * j], indices[3 * j + 1], indices[3 * j + 2]};
    for (const std::uint32_t index : triangle) {
      if (index >= vertexCount) return std::nullopt;
    }
    mesh.triangles.push_back(triangle);
  }
  return mesh;
}

std::uint64_t stitchEdgeKey(std::uint32_t from, std::uint32_t to) {
  return (static_cast<std::uint64_t>(from) << 32) | to;
}

// The part's surface on the kept side of the plane z = height, open along the plane. Triangles
// across the plane are cut (the new vertices are shared by the triangles on both sides of their
// edge); triangles lying in the plane stay when they face the band, being then the underside (or
// top) of material on the kept side.
class PlaneCut {
 public:
  PlaneCut(StitchMesh mesh, double height, bool keepAbove)
      : mesh_(std::move(mesh)), height_(height), sense_(keepAbove ? 1.0 : -1.0) {
    side_.reserve(mesh_.vertices.size());
    for (const StitchPoint& p : mesh_.vertices) side_.push_back(sideOf(p[2]));
    std::vector<StitchTriangle> kept;
    kept.reserve(mesh_.triangles.size());
    for (const StitchTriangle& triangle : mesh_.triangles) keepPart(triangle, kept);
    mesh_.triangles = std::move(kept);
  }

  const StitchMesh& mesh() const { return mesh_; }
  StitchMesh& mesh() { return mesh_; }
  bool onPlane(std::uint32_t vertex) const { return side_[vertex] == 0; }

 private:
  int sideOf(double z) const {
    const double distance = (z - height_) * sense_;
    if (std::abs(z - height_) <= stitchOnPlane) return 0;
    return distance > 0.0 ? 1 : -1;
  }

  std::uint32_t cutVertex(std::uint32_t a, std::uint32_t b) {
    // From the lower index, so that both triangles of the edge would compute the same point.
    if (b < a) std::swap(a, b);
    const auto [found, inserted] = cuts_.try_emplace(stitchEdgeKey(a, b), 0);
    if (!inserted) return found->second;
    const StitchPoint p = mesh_.vertices[a];
    const StitchPoint q = mesh_.vertices[b];
    const double t = (height_ - p[2]) / (q[2] - p[2]);
    const StitchPoint crossing{p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), height_};
    mesh_.vertices.push_back(crossing);
    side_.push_back(0);
    found->second = static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    return found->second;
  }

  bool facesBand(const StitchTriangle& triangle) const {
    const StitchPoint& a = mesh_.vertices[triangle[0]];
    const StitchPoint& b = mesh_.vertices[triangle[1]];
    const StitchPoint& c = mesh_.vertices[triangle[2]];
    const double normalZ = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    return normalZ * sense_ < 0.0;
  }

  void keepPart(const StitchTriangle& triangle, std::vector<StitchTriangle>& kept) {
    const std::array<int, 3> sides{side_[triangle[0]], side_[triangle[1]], side_[triangle[2]]};
    const bool anyKept = std::ranges::any_of(sides, [](int s) { return s > 0; });
    const bool anyDropped = std::ranges::any_of(sides, [](int s) { return s < 0; });
    if (!anyKept && !anyDropped) {
      if (facesBand(triangle)) kept.push_back(triangle);
      return;
    }
    if (!anyKept) return;
    if (!anyDropped) {
      kept.push_back(triangle);
      return;
    }
    std::array<std::uint32_t, 4> polygon{};
    std::size_t size = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t j = (i + 1) % 3;
      if (sides[i] >= 0) polygon[size++] = triangle[i];
      if (sides[i] * sides[j] < 0) polygon[size++] = cutVertex(triangle[i], triangle[j]);
    }
    // A convex piece of a flat triangle: a fan covers it.
    for (std::size_t i = 1; i + 1 < size; ++i) kept.push_back({polygon[0], polygon[i], polygon[i + 1]});
  }

  StitchMesh mesh_;
  double height_;
  double sense_;
  std::vector<int> side_;
  std::unordered_map<std::uint64_t, std::uint32_t> cuts_;
};

// The loops of edges that have no reverse, each in its edges' direction; nothing when an edge
// repeats, a vertex starts two open edges or an open edge leaves the plane.
std::optional<std::vector<std::vector<std::uint32_t>>> openLoops(const PlaneCut& cut) {
  std::unordered_map<std::uint64_t, bool> edges;
  edges.reserve(3 * cut.mesh().triangles.size());
  for (const StitchTriangle& t : cut.mesh().triangles) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (!edges.try_emplace(stitchEdgeKey(t[i], t[(i + 1) % 3]), true).second) return std::nullopt;
    }
  }
  std::unordered_map<std::uint32_t, std::uint32_t> next;
  std::vector<std::uint32_t> starts;
  for (const auto& [key, unused] : edges) {
    const auto from = static_cast<std::uint32_t>(key >> 32);
    const auto to = static_cast<std::uint32_t>(key & 0xffffffffU);
    if (edges.contains(stitchEdgeKey(to, from))) continue;
    if (!cut.onPlane(from) || !cut.onPlane(to) || !next.try_emplace(from, to).second) return std::nullopt;
    starts.push_back(from);
  }
  // In a fixed order, whatever the hash table's.
  std::ranges::sort(starts);
  std::vector<std::vector<std::uint32_t>> loops;
  std::unordered_map<std::uint32_t, bool> visited;
  for (const std::uint32_t start : starts) {
    if (visited.contains(start)) continue;
    std::vector<std::uint32_t> loop;
    std::uint32_t at = start;
    do {
      if (!visited.try_emplace(at, true).second) return std::nullopt;
      loop.push_back(at);
      const auto found = next.find(at);
      if (found == next.end()) return std::nullopt;
      at = found->second;
    } while (at != start);
    loops.push_back(std::move(loop));
  }
  return loops;
}

// Where a point of the cut lies on the section's contour: on the edge from point `edge` to the
// next. A point within the tolerance of contour points stands for them: `corners` of them, the last
// being point `edge` (section points closer together than the tolerance meet at one point of the
// cut).
struct StitchPlace {
  std::size_t edge = 0;
  std::size_t corners = 0;
};

struct MatchedLoop {
  std::size_t contour = 0;
  std::vector<std::uint32_t> vertices;
  std::vector<StitchPlace> places;
};

double stitchDistance(double x, double y, const Point2D& p) { return std::hypot(x - p.x.value, y - p.y.value); }

// The section's points sorted by x, to find the contour point a point of the cut lies on.
class CornerIndex {
 public:
  explicit CornerIndex(const Profile2D& section) {
    for (std::size_t c = 0; c < section.contours.size(); ++c) {
      for (std::size_t i = 0; i < section.contours[c].size(); ++i) {
        const Point2D& p = section.contours[c][i];
        corners_.push_back({p.x.value, p.y.value, c, i});
      }
    }
    std::ranges::sort(corners_, [](const Corner& a, const Corner& b) { return a.x < b.x; });
  }

  std::optional<std::pair<std::size_t, std::size_t>> find(double x, double y) const {
    auto at = std::ranges::lower_bound(corners_, x - stitchTolerance, {}, &Corner::x);
    for (; at != corners_.end() && at->x <= x + stitchTolerance; ++at) {
      if (std::hypot(x - at->x, y - at->y) <= stitchTolerance) return std::pair(at->contour, at->index);
    }
    return std::nullopt;
  }

 private:
  struct Corner {
    double x;
    double y;
    std::size_t contour;
    std::size_t index;
  };
  std::vector<Corner> corners_;
};

// The loop matched to the section's contour it follows: starting at one of the contour's points,
// every point of the loop is at the contour's next points or lies on the edge towards the next, and
// the loop passes every point of the contour once.
std::optional<MatchedLoop> matchedLoop(std::vector<std::uint32_t> loop, const StitchMesh& mesh,
                                       const Profile2D& section, const CornerIndex& corners) {
  const auto first = std::ranges::find_if(
      loop, [&](std::uint32_t v) { return corners.find(mesh.vertices[v][0], mesh.vertices[v][1]).has_value(); });
  if (first == loop.end()) return std::nullopt;
  std::rotate(loop.begin(), first, loop.end());
  const auto [contourIndex, start] = *corners.find(mesh.vertices[loop[0]][0], mesh.vertices[loop[0]][1]);
  const Profile2D::Contour& contour = section.contours[contourIndex];
  const std::size_t m = contour.size();

  MatchedLoop matched{contourIndex, loop, {}};
  matched.places.reserve(loop.size());
  std::size_t at = (start + m - 1) % m;
  std::size_t passed = 0;
  for (const std::uint32_t vertex : loop) {
    const double x = mesh.vertices[vertex][0];
    const double y = mesh.vertices[vertex][1];
    StitchPlace place;
    while (passed < m && stitchDistance(x, y, contour[(at + 1) % m]) <= stitchTolerance) {
      at = (at + 1) % m;
      ++passed;
      ++place.corners;
    }
    place.edge = at;
    if (place.corners == 0 && (passed == 0 || Profile2D::segmentDistance(Point2D{x, y}, contour[at],
                                                                         contour[(at + 1) % m]) > stitchTolerance)) {
      return std::nullopt;
    }
    matched.places.push_back(place);
  }
  if (passed != m || matched.places.front().corners == 0) return std::nullopt;
  return matched;
}

// The cut's loops matched one to one with the section's contours.
std::optional<std::vector<MatchedLoop>> matchedLoops(std::vector<std::vector<std::uint32_t>> loops, bool keepAbove,
                                                     const StitchMesh& mesh, const Profile2D& section) {
  if (loops.size() != section.contours.size()) return std::nullopt;
  const CornerIndex corners(section);
  std::vector<bool> taken(section.contours.size(), false);
  std::vector<MatchedLoop> matched;
  matched.reserve(loops.size());
  for (auto& loop : loops) {
    // Below the part kept above, the open edges run along the section's contours; above the part
    // kept below, against them.
    if (!keepAbove) std::ranges::reverse(loop);
    std::optional<MatchedLoop> one = matchedLoop(std::move(loop), mesh, section, corners);
    if (!one || taken[one->contour]) return std::nullopt;
    taken[one->contour] = true;
    matched.push_back(std::move(*one));
  }
  return matched;
}

// Appends the layers after the first to the mesh; returns where each layer's points begin, point
// i of contour c of layer k (k >= 1) at begin[k] + contourStart[c] + i.
std::vector<std::size_t> appendLayers(const std::vector<LoftSection>& layers, StitchMesh& mesh) {
  std::vector<std::size_t> begins(layers.size(), 0);
  for (std::size_t k = 1; k < layers.size(); ++k) {
    begins[k] = mesh.vertices.size();
    for (const auto& contour : layers[k].profile.contours) {
      for (const Point2D& p : contour) mesh.vertices.push_back({p.x.value, p.y.value, layers[k].z.value});
    }
  }
  return begins;
}

// Each triangle wound counter-clockwise seen from outside. The walls of a band are flat
// trapezoids between parallel edges of two layers; `upper`/`lower` name their points by height.
class BandTriangles {
 public:
  BandTriangles(const std::vector<LoftSection>& layers, bool keepAbove, std::vector<std::size_t> begins,
                std::vector<StitchTriangle>& out)
      : layers_(layers), keepAbove_(keepAbove), begins_(std::move(begins)), out_(out) {
    std::size_t start = 0;
    for (const auto& contour : layers.front().profile.contours) {
      contourStarts_.push_back(start);
      start += contour.size();
    }
  }

  // Between the cut's loop and the second layer: each edge of the section carries the loop's points
  // that lie on it, fanned from the second layer's point at the edge's start. False when a triangle
  // would face inwards (the cut's points run back along an edge by less than the tolerance).
  bool addSeam(const MatchedLoop& loop, const std::vector<StitchPoint>& vertices) {
    const Profile2D::Contour& contour = layers_.front().profile.contours[loop.contour];
    const std::size_t m = contour.size();
    const std::size_t n = loop.vertices.size();
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t edge = loop.places[j].edge;
      const std::uint32_t here = loop.vertices[j];
      const std::size_t after = (j + 1) % n;
      const std::uint32_t there = loop.vertices[after];
      if (!addFacing(
              vertices, contour, edge,
              keepAbove_ ? std::array{inner(loop, edge), there, here} : std::array{here, there, inner(loop, edge)})) {
        return false;
      }
      for (std::size_t k = 0; k < loop.places[after].corners; ++k) {
        const std::size_t from = (edge + k) % m;
        const std::uint32_t a = inner(loop, from);
        const std::uint32_t b = inner(loop, (from + 1) % m);
        if (!addFacing(vertices, contour, from, keepAbove_ ? std::array{a, b, there} : std::array{there, b, a})) {
          return false;
        }
      }
    }
    return true;
  }

  // Between consecutive layers after the first, point for point.
  void addWalls() {
    for (std::size_t k = 1; k + 1 < layers_.size(); ++k) {
      const std::size_t upper = keepAbove_ ? k : k + 1;
      const std::size_t lower = keepAbove_ ? k + 1 : k;
      const auto& contours = layers_.front().profile.contours;
      for (std::size_t c = 0; c < contours.size(); ++c) {
        const std::size_t m = contours[c].size();
        for (std::size_t i = 0; i < m; ++i) {
          const std::size_t next = (i + 1) % m;
          add(point(lower, c, i), point(lower, c, next), point(upper, c, next));
          add(point(lower, c, i), point(upper, c, next), point(upper, c, i));
        }
      }
    }
  }

  // The treated face, the last layer's own triangulation; seen from below at the bottom.
  void addFace() {
    const std::size_t last = layers_.size() - 1;
    for (const Profile2D::Triangle& t : layers_.back().profile.triangulated()) {
      const auto at = [&](std::int32_t index) {
        return static_cast<std::uint32_t>(begins_[last] + static_cast<std::size_t>(index));
      };
      if (keepAbove_) {
        add(at(t[0]), at(t[2]), at(t[1]));
      } else {
        add(at(t[0]), at(t[1]), at(t[2]));
      }
    }
  }

 private:
  std::uint32_t point(std::size_t layer, std::size_t contour, std::size_t index) const {
    return static_cast<std::uint32_t>(begins_[layer] + contourStarts_[contour] + index);
  }

  void add(std::uint32_t a, std::uint32_t b, std::uint32_t c) { out_.push_back({a, b, c}); }

  std::uint32_t inner(const MatchedLoop& loop, std::size_t index) const { return point(1, loop.contour, index); }

  // Adds the triangle when it faces out of the material across the section's edge from point
  // `edge` (to the right of the edge, as contours are wound).
  bool addFacing(const std::vector<StitchPoint>& vertices, const Profile2D::Contour& contour, std::size_t edge,
                 const std::array<std::uint32_t, 3>& triangle) {
    const Point2D& a = contour[edge];
    const Point2D& b = contour[(edge + 1) % contour.size()];
    const StitchPoint& p = vertices[triangle[0]];
    const StitchPoint& q = vertices[triangle[1]];
    const StitchPoint& r = vertices[triangle[2]];
    const std::array<double, 3> u{q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const std::array<double, 3> v{r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    const double normalX = u[1] * v[2] - u[2] * v[1];
    const double normalY = u[2] * v[0] - u[0] * v[2];
    if (!(normalX * (b.y.value - a.y.value) - normalY * (b.x.value - a.x.value) > 0.0)) return false;
    add(triangle[0], triangle[1], triangle[2]);
    return true;
  }

  const std::vector<LoftSection>& layers_;
  bool keepAbove_;
  std::vector<std::size_t> begins_;
  std::vector<std::size_t> contourStarts_;
  std::vector<StitchTriangle>& out_;
};

// Every directed edge once and its reverse once: the surface is closed and consistently wound.
bool isClosedSurface(const std::vector<StitchTriangle>& triangles) {
  std::unordered_map<std::uint64_t, bool> edges;
  edges.reserve(3 * triangles.size());
  for (const StitchTriangle& t : triangles) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (t[i] == t[(i + 1) % 3] || !edges.try_emplace(stitchEdgeKey(t[i], t[(i + 1) % 3]), true).second) return false;
    }
  }
  return std::ranges::all_of(edges, [&](const auto& entry) {
    return edges.contains(stitchEdgeKey(static_cast<std::uint32_t>(entry.first & 0xffffffffU),
                                        static_cast<std::uint32_t>(entry.first >> 32)));
  });
}

// The mesh with only the vertices its triangles use.
StitchMesh compacted(const StitchMesh& mesh) {
  constexpr std::uint32_t unused = UINT32_MAX;
  std::vector<std::uint32_t> renumbered(mesh.vertices.size(), unused);
  StitchMesh result;
  result.triangles.reserve(mesh.triangles.size());
  for (const StitchTriangle& t : mesh.triangles) {
    StitchTriangle moved{};
    for (std::size_t i = 0; i < 3; ++i) {
      if (renumbered[t[i]] == unused) {
        renumbered[t[i]] = static_cast<std::uint32_t>(result.vertices.size());
        result.vertices.push_back(mesh.vertices[t[i]]);
      }
      moved[i] = renumbered[t[i]];
    }
    result.triangles.push_back(moved);
  }
  return result;
}

bool sameStructure(const std::vector<LoftSection>& layers) {
  const auto& first = layers.front().profile.contours;
  return std::ranges::all_of(layers, [&](const LoftSection& layer) {
    const auto& contours = layer.profile.contours;
    if (contours.size() != first.size()) return false;
    for (std::size_t c = 0; c < contours.size(); ++c) {
      if (contours[c].size() != first[c].size() || contours[c].size() < 3) return false;
    }
    return true;
  });
}

}  // namespace

std::optional<Solid> stitchingBand(const Solid& part, const std::vector<LoftSection>& layers, bool keepAbove) {
  if (layers.size() < 2 || !sameStructure(layers)) return std::nullopt;
  std::optional<StitchMesh> source = stitchMeshOf(part);
  if (!source) return std::nullopt;
  // Vertex indices are 32 bits wide; the cut adds at most one vertex per edge.
  std::size_t pointsPerLayer = 0;
  for (const auto& contour : layers.front().profile.contours) pointsPerLayer += contour.size();
  const std::size_t largest = UINT32_MAX / 2;
  if (source->vertices.size() > largest || source->triangles.size() > largest / 3 ||
      pointsPerLayer > largest / layers.size()) {
    return std::nullopt;
  }

  PlaneCut cut(std::move(*source), layers.front().z.value, keepAbove);
  std::optional<std::vector<std::vector<std::uint32_t>>> loops = openLoops(cut);
  if (!loops) return std::nullopt;
  const std::optional<std::vector<MatchedLoop>> matched =
      matchedLoops(std::move(*loops), keepAbove, cut.mesh(), layers.front().profile);
  if (!matched) return std::nullopt;

  StitchMesh& mesh = cut.mesh();
  try {
    BandTriangles band(layers, keepAbove, appendLayers(layers, mesh), mesh.triangles);
    for (const MatchedLoop& loop : *matched) {
      if (!band.addSeam(loop, mesh.vertices)) return std::nullopt;
    }
    band.addWalls();
    band.addFace();
    if (!isClosedSurface(mesh.triangles)) return std::nullopt;
    const StitchMesh result = compacted(mesh);
    return Solid::fromTriangles(result.vertices, result.triangles);
  } catch (const GeometryError&) {
    // The face's triangulation or the import refused: the Booleans decide.
    return std::nullopt;
  }
}

}  // namespace zelto
