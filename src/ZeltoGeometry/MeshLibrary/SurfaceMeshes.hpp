#pragma once

// Conversions between the adapter's triangle meshes and CGAL surface meshes, for one kernel.
// Included only by the translation units that run corefinement.

#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>
#include <CGAL/boost/graph/iterator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/TriangleMesh.hpp"

namespace zelto::meshlib {

template <class Mesh>
class SurfaceMeshes {
 public:
  using Point = typename Mesh::Point;
  using Vertex = typename Mesh::Vertex_index;
  using Halfedge = typename Mesh::Halfedge_index;

  // The nearest doubles to a point's coordinates.
  static std::array<double, 3> approximate(const Point& p) {
    return {CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())};
  }

  // Appends a closed triangle mesh; `point(i)` gives the position of vertex i. Throws MeshRefusal
  // for indices out of range, degenerate or non-manifold connectivity.
  template <class PointOf>
  static void append(Mesh& mesh, const TriangleMesh& source, PointOf point) {
    const std::size_t vertexCount = source.vertices.size();
    const auto first = static_cast<std::uint32_t>(mesh.number_of_vertices() + mesh.number_of_removed_vertices());
    for (std::size_t i = 0; i < vertexCount; ++i) {
      const auto& v = source.vertices[i];
      if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) throw MeshRefusal{};
      mesh.add_vertex(point(i));
    }
    for (const auto& t : source.triangles) {
      if (t[0] >= vertexCount || t[1] >= vertexCount || t[2] >= vertexCount) throw MeshRefusal{};
      if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) throw MeshRefusal{};
      if (mesh.add_face(Vertex(first + t[0]), Vertex(first + t[1]), Vertex(first + t[2])) == Mesh::null_face()) {
        throw MeshRefusal{};
      }
    }
  }

  // Room for all the given meshes at once: growing a surface mesh copies all its properties.
  template <class Sources>
  static void reserve(Mesh& mesh, const Sources& sources) {
    std::size_t vertices = 0;
    std::size_t triangles = 0;
    for (const TriangleMesh* source : sources) {
      vertices += source->vertices.size();
      triangles += source->triangles.size();
    }
    mesh.reserve(static_cast<typename Mesh::size_type>(vertices),
                 static_cast<typename Mesh::size_type>(triangles * 3 / 2),
                 static_cast<typename Mesh::size_type>(triangles));
  }

  static Mesh load(const TriangleMesh& source) {
    Mesh mesh;
    reserve(mesh, std::array<const TriangleMesh*, 1>{&source});
    append(mesh, source, [&source](std::size_t i) {
      const auto& v = source.vertices[i];
      return Point(v[0], v[1], v[2]);
    });
    if (!CGAL::is_closed(mesh)) throw MeshRefusal{};
    return mesh;
  }

  // The triangles of the mesh, with a vertex of the result per fan of faces: where a result
  // touches itself at a single point, each side gets its own copy of the vertex, so that the
  // stored mesh can be read back. `origin`, when given, receives the mesh vertex of each result
  // vertex.
  static TriangleMesh store(const Mesh& mesh, std::vector<Vertex>* origin = nullptr) {
    TriangleMesh result;
    result.vertices.reserve(mesh.number_of_vertices());
    result.triangles.reserve(mesh.number_of_faces());
    if (origin != nullptr) origin->clear();
    constexpr std::uint32_t unset = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> cornerIndex(mesh.number_of_halfedges() + mesh.number_of_removed_halfedges(), unset);
    const auto indexOf = [&](Halfedge h) {
      if (cornerIndex[h.idx()] != unset) return cornerIndex[h.idx()];
      const Vertex v = mesh.target(h);
      const auto& p = mesh.point(v);
      const auto index = static_cast<std::uint32_t>(result.vertices.size());
      result.vertices.push_back(approximate(p));
      if (origin != nullptr) origin->push_back(v);
      for (Halfedge g : CGAL::halfedges_around_target(h, mesh)) cornerIndex[g.idx()] = index;
      return index;
    };
    for (auto f : mesh.faces()) {
      std::size_t corner = 0;
      std::uint32_t first = 0;
      std::uint32_t previous = 0;
      for (Halfedge h : CGAL::halfedges_around_face(mesh.halfedge(f), mesh)) {
        const std::uint32_t i = indexOf(h);
        if (corner == 0) {
          first = i;
        } else if (corner >= 2) {
          result.triangles.push_back({first, previous, i});
        }
        previous = i;
        ++corner;
      }
    }
    return result;
  }

  // The same surface with its vertices in lexicographic order of position and its faces in order
  // of their corners, so that the mesh depends on its geometry alone. Corefinement numbers the
  // elements of its result in an order that changes with the memory layout of the process, and
  // each later corefinement (the triangulation of faces cut along coplanar contacts in particular)
  // depends on the order of its input. Vertices at one place are told apart by their neighbours.
  // A mesh that cannot be rebuilt face by face comes back as it is.
  static Mesh canonical(const Mesh& mesh) {
    std::vector<Vertex> order;
    std::vector<std::array<std::uint32_t, 3>> faces;
    if (!canonicalOrder(mesh, order, faces)) return mesh;
    Mesh result;
    result.reserve(static_cast<typename Mesh::size_type>(order.size()),
                   static_cast<typename Mesh::size_type>(mesh.number_of_edges()),
                   static_cast<typename Mesh::size_type>(faces.size()));
    for (Vertex v : order) result.add_vertex(mesh.point(v));
    for (const auto& f : faces) {
      if (result.add_face(Vertex(f[0]), Vertex(f[1]), Vertex(f[2])) == Mesh::null_face()) return mesh;
    }
    return result;
  }

  // store(canonical(mesh)), without building the canonical mesh where every vertex of the surface
  // joins a single closed fan: its stored triangles are then the canonical faces, with the vertices
  // numbered as they first come.
  static TriangleMesh storeCanonical(const Mesh& mesh) {
    std::vector<Vertex> order;
    std::vector<std::array<std::uint32_t, 3>> faces;
    if (canonicalOrder(mesh, order, faces)) {
      constexpr std::uint32_t unset = std::numeric_limits<std::uint32_t>::max();
      std::vector<std::uint32_t> index(order.size(), unset);
      TriangleMesh stored;
      stored.triangles.reserve(faces.size());
      for (const auto& f : faces) {
        std::array<std::uint32_t, 3> t{};
        for (int k = 0; k < 3; ++k) {
          if (index[f[k]] == unset) {
            index[f[k]] = static_cast<std::uint32_t>(stored.vertices.size());
            stored.vertices.push_back(approximate(mesh.point(order[f[k]])));
          }
          t[k] = index[f[k]];
        }
        stored.triangles.push_back(t);
      }
      if (!meshlib::hasPinchedVertex(stored)) return stored;
    }
    return store(canonical(mesh));
  }

  // The order canonical gives: `vertices` by position, and `faces` as the ranks of their corners
  // among them, smallest first, in order. False where a face is not a triangle.
  static bool canonicalOrder(const Mesh& mesh, std::vector<Vertex>& vertices,
                             std::vector<std::array<std::uint32_t, 3>>& faces) {
    struct Entry {
      Vertex vertex;
      std::vector<std::array<double, 3>> ring;
    };
    std::vector<Entry> order;
    order.reserve(mesh.number_of_vertices());
    for (Vertex v : mesh.vertices()) order.push_back({v, {}});
    const auto samePlace = [&mesh](const Entry& x, const Entry& y) {
      return mesh.point(x.vertex) == mesh.point(y.vertex);
    };
    const auto byPlace = [&mesh](const Entry& x, const Entry& y) {
      return CGAL::compare_xyz(mesh.point(x.vertex), mesh.point(y.vertex)) == CGAL::SMALLER;
    };
    std::sort(order.begin(), order.end(), byPlace);
    for (std::size_t begin = 0; begin < order.size();) {
      std::size_t end = begin + 1;
      while (end < order.size() && samePlace(order[begin], order[end])) ++end;
      if (end - begin > 1) {
        for (std::size_t i = begin; i < end; ++i) order[i].ring = ringOf(mesh, order[i].vertex);
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin), order.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const Entry& x, const Entry& y) { return x.ring < y.ring; });
      }
      begin = end;
    }
    constexpr std::uint32_t unset = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> rank(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), unset);
    for (std::size_t i = 0; i < order.size(); ++i) rank[order[i].vertex.idx()] = static_cast<std::uint32_t>(i);
    faces.clear();
    faces.reserve(mesh.number_of_faces());
    for (auto f : mesh.faces()) {
      std::array<std::uint32_t, 3> corners{};
      std::size_t count = 0;
      for (Vertex v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) {
        if (count == 3) return false;
        corners[count++] = rank[v.idx()];
      }
      if (count != 3) return false;
      // The smallest corner first, keeping the winding.
      std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
      faces.push_back(corners);
    }
    std::sort(faces.begin(), faces.end());
    vertices.clear();
    vertices.reserve(order.size());
    for (const Entry& entry : order) vertices.push_back(entry.vertex);
    return true;
  }

  // Removes faces whose corners are collinear or coincide, by collapsing and flipping edges: moving
  // a mesh can round points that lay a rounding error apart to one, and corefinement takes such
  // faces for the surface crossing itself. False when some could not be removed.
  static bool removeDegenerateFaces(Mesh& mesh) {
    const auto faces = mesh.faces();
    const bool any = std::any_of(faces.begin(), faces.end(), [&mesh](typename Mesh::Face_index f) {
      return CGAL::Polygon_mesh_processing::is_degenerate_triangle_face(f, mesh);
    });
    if (!any) return true;
    const bool removed = CGAL::Polygon_mesh_processing::remove_degenerate_faces(mesh);
    mesh.collect_garbage();
    return removed && CGAL::is_closed(mesh);
  }

  // Whether every halfedge's `next`, `prev` and `opposite` links agree and close around each face
  // and vertex. Corefinement of operands that do not bound a volume (a part facing the wrong way
  // for where it lies) can return links that never lead back: any walk around a vertex or face
  // would run forever. CGAL's check counts its steps, so it ends on any structure.
  static bool isWellFormed(const Mesh& mesh) { return CGAL::is_valid_polygon_mesh(mesh); }

  // True when some vertex joins several fans of faces (the surface touches itself there).
  static bool hasPinchedVertex(const Mesh& mesh) {
    std::vector<std::uint32_t> corners(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), 0);
    for (Halfedge h : mesh.halfedges()) {
      if (!mesh.is_border(h)) ++corners[mesh.target(h).idx()];
    }
    for (Vertex v : mesh.vertices()) {
      if (mesh.halfedge(v) == Mesh::null_halfedge()) continue;
      std::uint32_t fan = 0;
      for (Halfedge h : CGAL::halfedges_around_target(mesh.halfedge(v), mesh)) {
        if (!mesh.is_border(h)) ++fan;
      }
      if (fan != corners[v.idx()]) return true;
    }
    return false;
  }

  // Groups of distinct vertices at the same place: the surface touches itself there.
  static std::vector<std::vector<Vertex>> coincidentVertices(const Mesh& mesh) {
    std::vector<std::pair<std::array<double, 3>, Vertex>> order;
    order.reserve(mesh.number_of_vertices());
    for (Vertex v : mesh.vertices()) {
      const auto& p = mesh.point(v);
      order.push_back({approximate(p), v});
    }
    std::sort(order.begin(), order.end());
    std::vector<std::vector<Vertex>> groups;
    for (std::size_t begin = 0; begin < order.size();) {
      std::size_t end = begin + 1;
      while (end < order.size() && order[end].first == order[begin].first) ++end;
      // Equal roundings of exact points need not be equal points.
      std::vector<bool> taken(end - begin, false);
      for (std::size_t i = begin; i < end; ++i) {
        if (taken[i - begin]) continue;
        std::vector<Vertex> group{order[i].second};
        for (std::size_t j = i + 1; j < end; ++j) {
          if (!taken[j - begin] && mesh.point(order[j].second) == mesh.point(order[i].second)) {
            taken[j - begin] = true;
            group.push_back(order[j].second);
          }
        }
        if (group.size() > 1) groups.push_back(std::move(group));
      }
      begin = end;
    }
    return groups;
  }

 private:
  // The positions of a vertex's neighbours, sorted.
  static std::vector<std::array<double, 3>> ringOf(const Mesh& mesh, Vertex v) {
    std::vector<std::array<double, 3>> ring;
    if (mesh.halfedge(v) == Mesh::null_halfedge()) return ring;
    for (Vertex u : CGAL::vertices_around_target(mesh.halfedge(v), mesh)) ring.push_back(approximate(mesh.point(u)));
    std::sort(ring.begin(), ring.end());
    return ring;
  }

 public:
  static MeshBox boxOf(const Mesh& mesh) {
    MeshBox box;
    for (Vertex v : mesh.vertices()) {
      const auto& p = mesh.point(v);
      box.add(approximate(p));
    }
    return box;
  }

  // The enclosed volume, on the rounded coordinates.
  static double volumeOf(const Mesh& mesh) {
    double six = 0.0;
    for (auto f : mesh.faces()) {
      const auto h = mesh.halfedge(f);
      const auto p = approximate(mesh.point(mesh.source(h)));
      const auto q = approximate(mesh.point(mesh.target(h)));
      const auto r = approximate(mesh.point(mesh.target(mesh.next(h))));
      six +=
          p[0] * (q[1] * r[2] - q[2] * r[1]) + p[1] * (q[2] * r[0] - q[0] * r[2]) + p[2] * (q[0] * r[1] - q[1] * r[0]);
    }
    return six / 6.0;
  }
};

}  // namespace zelto::meshlib
