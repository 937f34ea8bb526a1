#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"

// CGAL's point-inside test trips GCC's flow analysis inside the library's own templates.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/BooleanBatch.hpp"
#include "ZeltoGeometry/MeshLibrary/FlatVertexRemoval.hpp"
#include "ZeltoGeometry/MeshLibrary/LocalCrossingCheck.hpp"
#include "ZeltoGeometry/MeshLibrary/OppositeTriangles.hpp"
#include "ZeltoGeometry/MeshLibrary/RoundingNudge.hpp"
#include "ZeltoGeometry/MeshLibrary/RoundingRepair.hpp"
#include "ZeltoGeometry/MeshLibrary/SurfaceMeshes.hpp"

namespace zelto::meshlib {

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
namespace NP = CGAL::parameters;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using InexactMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Meshes = SurfaceMeshes<InexactMesh>;
using Vertex = InexactMesh::Vertex_index;
using Face = InexactMesh::Face_index;

// The mesh with the ends of each edge of no length welded into one vertex: rounding brought
// together the ends of an edge shorter than a unit in the last place. Where they also share a
// corner beyond the edge's two faces (the two sides of a sliver wedge that rounding closed), no
// collapse can mend the edge without pinching the surface, and mending gives up. Welding moves
// nothing: the faces on such an edge lose their area and go, and faces that then lie on each other
// turned opposite ways go in pairs, as the wedge's sides do. Each welded vertex joins `rounded`,
// renumbered with the mesh. Nothing when no edge has its ends at one place.
std::optional<TriangleMesh> weldedEdgesOfNoLength(const TriangleMesh& mesh, std::vector<std::uint32_t>& rounded) {
  const std::size_t vertexCount = mesh.vertices.size();
  std::vector<std::uint32_t> root(vertexCount);
  std::iota(root.begin(), root.end(), 0U);
  const auto find = [&root](std::uint32_t v) {
    while (root[v] != v) v = root[v] = root[root[v]];
    return v;
  };
  std::vector<bool> welded(vertexCount, false);
  bool any = false;
  for (const auto& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = t[k];
      const std::uint32_t b = t[(k + 1) % 3];
      if (a >= vertexCount || b >= vertexCount) return std::nullopt;
      if (a == b || mesh.vertices[a] != mesh.vertices[b]) continue;
      const std::uint32_t low = std::min(find(a), find(b));
      root[std::max(find(a), find(b))] = low;
      welded[low] = any = true;
    }
  }
  if (!any) return std::nullopt;
  TriangleMesh result;
  result.vertices = mesh.vertices;
  for (const auto& t : mesh.triangles) {
    const std::array<std::uint32_t, 3> corners{find(t[0]), find(t[1]), find(t[2])};
    if (corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2]) {
      result.triangles.push_back(corners);
    }
  }
  result.triangles = OppositeTriangles::removed(std::move(result.triangles), welded);
  std::vector<std::uint32_t> standing;
  for (const std::uint32_t v : rounded) {
    if (v < vertexCount) standing.push_back(find(v));
  }
  for (std::uint32_t v = 0; v < vertexCount; ++v) {
    if (welded[v] && find(v) == v) standing.push_back(v);
  }
  const std::vector<std::uint32_t> index = dropUnusedVertices(result);
  rounded.clear();
  for (const std::uint32_t v : standing) {
    if (index[v] != kDroppedVertex) rounded.push_back(index[v]);
  }
  std::sort(rounded.begin(), rounded.end());
  rounded.erase(std::unique(rounded.begin(), rounded.end()), rounded.end());
  return result;
}

// A step whose rounded result cannot be trusted.
struct NeedsExactPass {};

// Drops shells that rounding flattened: a wafer that a cut left between two walls less than a
// rounding step apart (a face rounded by a unit in the last place earlier, the cutter's plane now)
// rounds onto itself, its two sides lying on each other, and nothing can part them. Such a shell is
// thinner than a step along an axis; its volume, at most its box's, counts against the 1e-9 of the
// solid's volume that rounding may change. A piece of a neck narrower than a step that mending
// cut on both sides is such a shell too. Solids of flat shells only are left as they are.
void dropFlatShells(InexactMesh& mesh, std::vector<Vertex>& moved, double step) {
  auto shellOf = mesh.add_property_map<Face, std::size_t>("f:inexact_shell", 0).first;
  const std::size_t shells = PMP::connected_components(mesh, shellOf);
  if (shells < 2) {
    mesh.remove_property_map(shellOf);
    return;
  }
  std::vector<CGAL::Bbox_3> boxes(shells);
  for (Face f : mesh.faces()) {
    for (Vertex v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) boxes[shellOf[f]] += mesh.point(v).bbox();
  }
  std::vector<std::size_t> flat;
  double volume = 0.0;
  for (std::size_t i = 0; i < shells; ++i) {
    const CGAL::Bbox_3& b = boxes[i];
    const double thinnest = std::min({b.xmax() - b.xmin(), b.ymax() - b.ymin(), b.zmax() - b.zmin()});
    if (!(thinnest <= step)) continue;
    flat.push_back(i);
    volume += (b.xmax() - b.xmin()) * (b.ymax() - b.ymin()) * (b.zmax() - b.zmin());
  }
  const bool drop = !flat.empty() && flat.size() < shells && volume <= 1e-9 * std::abs(Meshes::volumeOf(mesh));
  if (drop) {
    PMP::remove_connected_components(mesh, flat, shellOf);
    moved.erase(std::remove_if(moved.begin(), moved.end(), [&mesh](Vertex v) { return mesh.is_removed(v); }),
                moved.end());
  }
  mesh.remove_property_map(shellOf);
}

// Whether faces near the given vertices cross each other: those moved by rounding, their fans and
// the faces next to the fans. Far from them nothing moved, so nothing new can cross.
bool noCrossingNear(const InexactMesh& mesh, const std::vector<Vertex>& moved) {
  return moved.empty() || !PMP::does_self_intersect(RoundingNudge<InexactMesh>::facesNear(mesh, moved), mesh);
}

// Whether no face around the given vertices meets another face beyond what they share, by the
// core's exact local check: stricter than corefinement's test (a touch or a flat face counts), and
// a fraction of its cost. Where it holds, there is nothing for the nudge to part.
bool touchesNothingNear(const InexactMesh& mesh, const std::vector<Vertex>& moved) {
  std::vector<Vertex> origin;
  const TriangleMesh stored = Meshes::store(mesh, &origin);
  std::vector<char> isMoved(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), 0);
  for (Vertex v : moved) isMoved[v.idx()] = 1;
  std::vector<std::uint32_t> copies;
  for (std::uint32_t i = 0; i < origin.size(); ++i) {
    if (isMoved[origin[i].idx()] != 0) copies.push_back(i);
  }
  return LocalCrossingCheck::isSoundAround(stored, copies);
}

class InexactSteps {
 public:
  using Mesh = InexactMesh;

  // Operands not known to be free of crossings are checked near the cuts by corefinement.
  explicit InexactSteps(bool checkOperands) : checkOperands_(checkOperands) {}

  InexactMesh load(const std::vector<const BooleanOperand*>& operands) {
    InexactMesh mesh;
    std::vector<const TriangleMesh*> sources;
    sources.reserve(operands.size());
    for (const BooleanOperand* operand : operands) sources.push_back(operand->mesh);
    Meshes::reserve(mesh, sources);
    for (const BooleanOperand* operand : operands) {
      const TriangleMesh& source = *operand->mesh;
      Meshes::append(mesh, source, [&source](std::size_t i) {
        const auto& v = source.vertices[i];
        return Kernel::Point_3(v[0], v[1], v[2]);
      });
    }
    if (!CGAL::is_closed(mesh)) throw MeshRefusal{};
    if (!Meshes::removeDegenerateFaces(mesh)) throw NeedsExactPass{};
    return mesh;
  }

  // The new vertices lie on the intersection curves, rounded to doubles; only the faces around
  // them are checked.
  void apply(BooleanOperation operation, InexactMesh& a, InexactMesh& b, const MeshBox&) {
    InexactMesh out;
    auto onCurve = out.add_property_map<InexactMesh::Edge_index, bool>("e:on_curve", false).first;
    const auto np = NP::throw_on_self_intersection(checkOperands_);
    const auto npOut = NP::edge_is_constrained_map(onCurve);
    bool manifold = false;
    try {
      switch (operation) {
        case BooleanOperation::subtract:
          manifold = PMP::corefine_and_compute_difference(a, b, out, np, NP::default_values(), npOut);
          break;
        case BooleanOperation::intersect:
          manifold = PMP::corefine_and_compute_intersection(a, b, out, np, NP::default_values(), npOut);
          break;
        case BooleanOperation::add:
          manifold = PMP::corefine_and_compute_union(a, b, out, np, NP::default_values(), npOut);
          break;
      }
    } catch (const PMP::Corefinement::Self_intersection_exception&) {
      throw NeedsExactPass{};
    }
    if (!manifold || !Meshes::isWellFormed(out) || !CGAL::is_closed(out) || Meshes::hasPinchedVertex(out)) {
      throw NeedsExactPass{};
    }
    // The places of the new vertices, found again in the canonical mesh: mending then goes in an
    // order that depends on the geometry alone.
    std::vector<std::array<double, 3>> places;
    for (auto e : out.edges()) {
      if (!onCurve[e]) continue;
      for (Vertex v : {out.source(out.halfedge(e)), out.target(out.halfedge(e))}) {
        places.push_back(Meshes::approximate(out.point(v)));
      }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    InexactMesh result = Meshes::canonical(out);
    std::vector<Vertex> moved;
    for (Vertex v : result.vertices()) {
      if (std::binary_search(places.begin(), places.end(), Meshes::approximate(result.point(v)))) moved.push_back(v);
    }
    // Rounding may have brought the ends of a short edge together, folded a thin face or pushed a
    // vertex across another sheet; vertices at one place that no edge joins are a contact, which
    // the exact pass separates.
    const double step = RoundingRepair<InexactMesh>::stepOf(result);
    if (!RoundingRepair<InexactMesh>::run(result, moved, step) ||
        !(touchesNothingNear(result, moved) || RoundingNudge<InexactMesh>::run(result, moved, step))) {
      throw NeedsExactPass{};
    }
    a = result.has_garbage() ? Meshes::canonical(result) : std::move(result);
  }

 private:
  bool checkOperands_;
};

// The rounding of an exact result as the result where it stands for the same closed surface (see
// InexactBooleanPass::roundSoundly), without welding.
bool roundedAsItStands(TriangleMesh& mesh, const std::vector<std::uint32_t>& rounded, ResultVertices vertices) {
  try {
    InexactMesh loaded = Meshes::load(mesh);
    std::vector<Vertex> moved;
    moved.reserve(rounded.size());
    for (std::uint32_t v : rounded) {
      if (v < mesh.vertices.size()) moved.emplace_back(v);
    }
    // Parting what rounding brought to one place, mending, then parting what it pushed across
    // another sheet leaves nothing around the moved vertices crossing any face, near them or not.
    const double step = RoundingRepair<InexactMesh>::stepOf(loaded);
    dropFlatShells(loaded, moved, step);
    const auto part = [step](InexactMesh& mesh, std::vector<Vertex>& copies) {
      return RoundingNudge<InexactMesh>::partCoincident(mesh, copies, step);
    };
    if (!part(loaded, moved) || !RoundingRepair<InexactMesh>::run(loaded, moved, step, part)) return false;
    dropFlatShells(loaded, moved, step);
    if (!(touchesNothingNear(loaded, moved) || RoundingNudge<InexactMesh>::run(loaded, moved, step))) return false;
    TriangleMesh repaired = Meshes::store(Meshes::canonical(loaded));
    if (vertices == ResultVertices::lean) FlatVertexRemoval::run(repaired);
    mesh = std::move(repaired);
    return true;
  } catch (const MeshRefusal&) {
    return false;
  } catch (const CGAL::Failure_exception&) {
    return false;
  }
}

}  // namespace

std::optional<TriangleMesh> InexactBooleanPass::run(BooleanOperation operation,
                                                    const std::vector<const BooleanOperand*>& operands,
                                                    ResultVertices vertices) {
  try {
    InexactSteps steps(!allCrossingFree(operands));
    BooleanBatch<InexactSteps> batch(steps);
    InexactMesh result = batch.run(operation, operands);
    TriangleMesh stored = Meshes::store(result);
    if (vertices == ResultVertices::lean) FlatVertexRemoval::run(stored);
    return stored;
  } catch (const NeedsExactPass&) {
    return std::nullopt;
  } catch (const CGAL::Failure_exception&) {
    return std::nullopt;
  }
}

bool InexactBooleanPass::isSoundAround(const TriangleMesh& mesh, const std::vector<std::uint32_t>& vertices) {
  if (vertices.empty()) return true;
  try {
    const InexactMesh loaded = Meshes::load(mesh);
    if (!Meshes::coincidentVertices(loaded).empty()) return false;
    std::vector<Vertex> moved;
    moved.reserve(vertices.size());
    for (std::uint32_t v : vertices) {
      if (v < mesh.vertices.size()) moved.emplace_back(v);
    }
    return noCrossingNear(loaded, moved);
  } catch (const MeshRefusal&) {
    return false;
  } catch (const CGAL::Failure_exception&) {
    return false;
  }
}

bool InexactBooleanPass::roundSoundly(TriangleMesh& mesh, const std::vector<std::uint32_t>& rounded,
                                      ResultVertices vertices) {
  if (roundedAsItStands(mesh, rounded, vertices)) return true;
  std::vector<std::uint32_t> standing = rounded;
  std::optional<TriangleMesh> welded = weldedEdgesOfNoLength(mesh, standing);
  if (!welded || !roundedAsItStands(*welded, standing, vertices)) return false;
  mesh = std::move(*welded);
  return true;
}

bool InexactBooleanPass::isFreeOfCrossings(const TriangleMesh& mesh) {
  try {
    const InexactMesh loaded = Meshes::load(mesh);
    return !PMP::does_self_intersect(loaded);
  } catch (const MeshRefusal&) {
    return false;
  } catch (const CGAL::Failure_exception&) {
    return false;
  }
}

std::optional<TriangleMesh> InexactBooleanPass::trim(const TriangleMesh& mesh, const std::array<double, 3>& n,
                                                     double offset) {
  InexactMesh source = Meshes::load(mesh);
  try {
    // The kept half-space is the negative side of the plane −n·p + offset = 0.
    if (!PMP::clip(source, Kernel::Plane_3(-n[0], -n[1], -n[2], offset),
                   NP::clip_volume(true).throw_on_self_intersection(true))) {
      return std::nullopt;
    }
  } catch (const PMP::Corefinement::Self_intersection_exception&) {
    return std::nullopt;
  } catch (const CGAL::Failure_exception&) {
    return std::nullopt;
  }
  if (!Meshes::isWellFormed(source) || !CGAL::is_closed(source) || Meshes::hasPinchedVertex(source) ||
      PMP::does_self_intersect(source)) {
    return std::nullopt;
  }
  return Meshes::store(Meshes::canonical(source));
}

}  // namespace zelto::meshlib
