#include "ZeltoGeometry/MeshLibrary/Triangulation.hpp"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace zelto::meshlib {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

constexpr std::uint32_t kMaxPoints = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

struct FaceInfo {
  bool visited = false;
  int winding = 0;
  // Boundary point whose edge leaves along each edge of a filled face, once traced.
  std::array<std::uint32_t, 3> outgoing{kNone, kNone, kNone};
};

// Vertex info: the first input point at this position.
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using FaceBaseWithInfo = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceBaseWithInfo>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Constraints may meet at input points but never cross elsewhere: crossings would need new points.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure,
                                                       CGAL::No_constraint_intersection_requiring_constructions_tag>;
using VertexHandle = Cdt::Vertex_handle;
using FaceHandle = Cdt::Face_handle;

std::uint64_t edgeKey(std::uint32_t from, std::uint32_t to) { return (static_cast<std::uint64_t>(from) << 32) | to; }

class WindingTriangulator {
 public:
  explicit WindingTriangulator(const Polygons& polygons) : polygons_(polygons) {}

  std::vector<IndexTriangle> run() {
    insertPoints();
    insertConstraints();
    return filledTriangles();
  }

  // The boundary of the filled region traced from the triangulation, and its triangles over
  // the traced points. Each pass of the boundary through a point gets a point of its own, so
  // that a contour touching another (or itself) keeps each wedge of the region separate.
  RegionTriangulation traceRegion() {
    insertPoints();
    insertConstraints();
    RegionTriangulation region;
    if (cdt_.dimension() < 2) return region;
    assignWindings();
    std::uint32_t nextPoint = 0;
    for (auto face = cdt_.finite_faces_begin(); face != cdt_.finite_faces_end(); ++face) {
      if (!filled(face)) continue;
      for (int edge = 0; edge < 3; ++edge) {
        if (face->info().outgoing[edge] != kNone || filled(face->neighbor(edge))) continue;
        region.contours.push_back(traceLoop(face, edge, nextPoint));
      }
    }
    for (auto face = cdt_.finite_faces_begin(); face != cdt_.finite_faces_end(); ++face) {
      if (!filled(face)) continue;
      region.triangles.push_back({boundaryPointAt(face, 0), boundaryPointAt(face, 1), boundaryPointAt(face, 2)});
    }
    return region;
  }

 private:
  bool filled(FaceHandle face) const { return !cdt_.is_infinite(face) && face->info().winding > 0; }

  // From corner `corner` of a filled face, turns about that vertex through filled faces to the
  // boundary edge leaving it: the face and the edge's index.
  std::pair<FaceHandle, int> leavingEdge(FaceHandle face, int corner) const {
    const VertexHandle v = face->vertex(corner);
    FaceHandle f = face;
    for (std::size_t guard = 0; guard <= handles_.size() + 3; ++guard) {
      const int candidate = Cdt::cw(corner);
      if (!filled(f->neighbor(candidate))) return {f, candidate};
      f = f->neighbor(candidate);
      if (f == face) break;
      corner = f->index(v);
    }
    throw std::invalid_argument("point inside the region");
  }

  Contour traceLoop(FaceHandle face, int edge, std::uint32_t& nextPoint) {
    Contour contour;
    FaceHandle f = face;
    int e = edge;
    do {
      if (contour.size() > 3 * handles_.size()) throw std::invalid_argument("boundary does not close");
      const VertexHandle from = f->vertex(Cdt::ccw(e));
      f->info().outgoing[e] = nextPoint++;
      contour.push_back({from->point().x(), from->point().y()});
      const VertexHandle to = f->vertex(Cdt::cw(e));
      std::tie(f, e) = leavingEdge(f, f->index(to));
    } while (f != face || e != edge);
    return contour;
  }

  std::uint32_t boundaryPointAt(FaceHandle face, int corner) const {
    const auto [f, e] = leavingEdge(face, corner);
    const std::uint32_t point = f->info().outgoing[e];
    if (point == kNone) throw std::invalid_argument("untraced boundary");
    return point;
  }

  std::vector<IndexTriangle> filledTriangles() {
    std::vector<IndexTriangle> triangles;
    if (cdt_.dimension() < 2) return triangles;
    assignWindings();
    for (auto face = cdt_.finite_faces_begin(); face != cdt_.finite_faces_end(); ++face) {
      if (face->info().winding <= 0) continue;
      triangles.push_back({cornerIndex(face, 0), cornerIndex(face, 1), cornerIndex(face, 2)});
    }
    return triangles;
  }

  void insertPoints() {
    std::size_t total = 0;
    for (const Contour& contour : polygons_) total += contour.size();
    if (total >= kMaxPoints) throw std::invalid_argument("too many points");
    std::vector<Kernel::Point_2> points;
    points.reserve(total);
    next_.reserve(total);
    for (const Contour& contour : polygons_) {
      const auto first = static_cast<std::uint32_t>(points.size());
      for (const Point2& p : contour) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) throw std::invalid_argument("non-finite point");
        const auto index = static_cast<std::uint32_t>(points.size());
        points.emplace_back(p[0], p[1]);
        next_.push_back(index + 1 == first + contour.size() ? first : index + 1);
      }
    }
    // Inserting in contour order makes long cascades of flips along convex contours; a spatial
    // order keeps insertion near linear.
    std::vector<std::size_t> order(total);
    std::iota(order.begin(), order.end(), std::size_t{0});
    using SortTraits = CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::Pointer_property_map<Kernel::Point_2>::type>;
    CGAL::spatial_sort(order.begin(), order.end(), SortTraits(CGAL::make_property_map(points)));
    handles_.resize(total);
    FaceHandle hint;
    for (std::size_t index : order) {
      const std::size_t before = cdt_.number_of_vertices();
      VertexHandle v = cdt_.insert(points[index], hint);
      if (cdt_.number_of_vertices() > before) {
        v->info() = static_cast<std::uint32_t>(index);
      } else {
        shared_.emplace(v->info(), static_cast<std::uint32_t>(index));
      }
      hint = v->face();
      handles_[index] = v;
    }
  }

  void insertConstraints() {
    for (std::uint32_t i = 0; i < handles_.size(); ++i) {
      VertexHandle from = handles_[i];
      VertexHandle to = handles_[next_[i]];
      if (from == to) continue;
      cdt_.insert_constraint(from, to);
    }
    // Count each directed input edge on the triangulation edges it covers; an edge that passes
    // through other input points covers several.
    for (std::uint32_t i = 0; i < handles_.size(); ++i) {
      VertexHandle from = handles_[i];
      const VertexHandle to = handles_[next_[i]];
      std::size_t steps = 0;
      while (from != to) {
        VertexHandle reached;
        FaceHandle face;
        int edge = 0;
        if (!cdt_.includes_edge(from, to, reached, face, edge) || ++steps > handles_.size()) {
          throw std::invalid_argument("constraint lost");
        }
        ++crossings_[edgeKey(from->info(), reached->info())];
        --crossings_[edgeKey(reached->info(), from->info())];
        from = reached;
      }
    }
  }

  // Net number of input edges running from a to b (minus those from b to a).
  int net(VertexHandle a, VertexHandle b) const {
    if (cdt_.is_infinite(a) || cdt_.is_infinite(b)) return 0;
    auto found = crossings_.find(edgeKey(a->info(), b->info()));
    return found == crossings_.end() ? 0 : found->second;
  }

  // Winding numbers by flooding from outside: crossing an edge that runs a -> b from its left
  // (the face's side) to its right lowers the winding by the edges' net count.
  void assignWindings() {
    std::deque<FaceHandle> queue;
    FaceHandle start = cdt_.infinite_face();
    start->info().visited = true;
    start->info().winding = 0;
    queue.push_back(start);
    while (!queue.empty()) {
      FaceHandle face = queue.front();
      queue.pop_front();
      for (int i = 0; i < 3; ++i) {
        FaceHandle neighbour = face->neighbor(i);
        if (neighbour->info().visited) continue;
        int winding = face->info().winding;
        if (face->is_constrained(i)) {
          winding -= net(face->vertex(Cdt::ccw(i)), face->vertex(Cdt::cw(i)));
        }
        neighbour->info().visited = true;
        neighbour->info().winding = winding;
        queue.push_back(neighbour);
      }
    }
  }

  // The input point for corner k of a filled face. Where points share a position, turn
  // clockwise around the corner to the contour edge leaving it that bounds this wedge.
  std::uint32_t cornerIndex(FaceHandle face, int k) const {
    const VertexHandle v = face->vertex(k);
    const std::uint32_t first = v->info();
    auto range = shared_.equal_range(first);
    if (range.first == range.second) return first;
    std::size_t guard = 0;
    for (FaceHandle f = face; guard < 64 + handles_.size(); ++guard) {
      const int corner = f->index(v);
      const VertexHandle q = f->vertex(Cdt::ccw(corner));
      if (f->is_constrained(Cdt::cw(corner)) && net(v, q) > 0) {
        if (handles_[next_[first]] == q) return first;
        for (auto it = range.first; it != range.second; ++it) {
          if (handles_[next_[it->second]] == q) return it->second;
        }
      }
      f = f->neighbor(Cdt::cw(corner));
      if (f == face) break;
    }
    return first;
  }

  const Polygons& polygons_;
  Cdt cdt_;
  std::vector<VertexHandle> handles_;
  std::vector<std::uint32_t> next_;
  std::unordered_multimap<std::uint32_t, std::uint32_t> shared_;
  std::unordered_map<std::uint64_t, int> crossings_;
};

}  // namespace

std::vector<IndexTriangle> triangulate(const Polygons& polygons) {
  try {
    return WindingTriangulator(polygons).run();
  } catch (const Cdt::Intersection_of_constraints_exception&) {
    throw std::invalid_argument("contours cross");
  }
}

RegionTriangulation triangulateRegion(const Polygons& contours) {
  try {
    return WindingTriangulator(contours).traceRegion();
  } catch (const Cdt::Intersection_of_constraints_exception&) {
    throw std::invalid_argument("contours cross");
  }
}

}  // namespace zelto::meshlib
