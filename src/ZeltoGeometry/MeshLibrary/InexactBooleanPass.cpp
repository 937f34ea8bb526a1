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
#include <limits>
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

constexpr std::uint32_t kNoSide = std::numeric_limits<std::uint32_t>::max();

// The faces of a mesh whose vertices were welded (each corner given by its weld's vertex) that go:
// those with two corners at one vertex, and pairs that then lie on each other turned opposite ways.
// Each side of one that goes hands on to a side along the same edge running the other way: its other
// side along that edge, or the matching side of its opposite.
struct WeldedFacesGoing {
  std::vector<bool> goes;
  std::vector<std::uint32_t> through;

  WeldedFacesGoing(const std::vector<std::array<std::uint32_t, 3>>& corners, const std::vector<char>& welded)
      : goes(corners.size(), false), through(3 * corners.size(), kNoSide) {
    std::vector<std::array<std::uint32_t, 3>> standing;
    std::vector<std::uint32_t> standingFace;
    for (std::uint32_t f = 0; f < corners.size(); ++f) {
      const auto& c = corners[f];
      for (std::uint32_t k = 0; k < 3 && !goes[f]; ++k) {
        if (c[k] != c[(k + 1) % 3]) continue;
        goes[f] = true;
        if (c[(k + 1) % 3] != c[(k + 2) % 3]) join(3 * f + (k + 1) % 3, 3 * f + (k + 2) % 3);
      }
      if (!goes[f]) {
        standing.push_back(c);
        standingFace.push_back(f);
      }
    }
    for (const auto& [i, j] : OppositeTriangles::pairs(standing, welded)) {
      const std::uint32_t f = standingFace[i];
      const std::uint32_t g = standingFace[j];
      goes[f] = goes[g] = true;
      for (std::uint32_t k = 0; k < 3; ++k) {
        for (std::uint32_t m = 0; m < 3; ++m) {
          if (corners[f][k] == corners[g][(m + 1) % 3] && corners[f][(k + 1) % 3] == corners[g][m]) {
            join(3 * f + k, 3 * g + m);
          }
        }
      }
    }
  }

  // Each staying side's partner, given each side's partner before (`across`): across its edge,
  // passing on through faces that go. Nothing where that leads nowhere.
  std::optional<std::vector<std::uint32_t>> partners(const std::vector<std::uint32_t>& across) const {
    std::vector<std::uint32_t> partner(across.size(), kNoSide);
    for (std::uint32_t side = 0; side < across.size(); ++side) {
      if (goes[side / 3]) continue;
      std::uint32_t other = across[side];
      for (std::size_t steps = 0; goes[other / 3]; ++steps) {
        if (through[other] == kNoSide || steps > across.size()) return std::nullopt;
        other = across[through[other]];
      }
      partner[side] = other;
    }
    return partner;
  }

  void join(std::uint32_t a, std::uint32_t b) {
    through[a] = b;
    through[b] = a;
  }
};

// Sides of faces (3 f + k, from corner k to corner k + 1), each keyed by its edge as it runs: the
// corner it comes from, then the one it goes to.
using KeyedSides = std::vector<std::pair<std::uint64_t, std::uint32_t>>;

void addSides(KeyedSides& keyed, const std::array<std::uint32_t, 3>& t, std::uint32_t f) {
  for (std::uint32_t k = 0; k < 3; ++k) keyed.emplace_back((std::uint64_t{t[k]} << 32) | t[(k + 1) % 3], 3 * f + k);
}

// Each side of each face with the side that runs the other way along its edge: nothing unless each
// edge has exactly one of each.
std::optional<std::vector<std::uint32_t>> sidesAcross(const TriangleMesh& mesh) {
  KeyedSides keyed;
  keyed.reserve(3 * mesh.triangles.size());
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) addSides(keyed, mesh.triangles[f], f);
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::uint32_t> across(keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    const auto [key, side] = keyed[i];
    if (i + 1 < keyed.size() && keyed[i + 1].first == key) return std::nullopt;
    const std::uint64_t back = (key << 32) | (key >> 32);
    const auto it = std::lower_bound(keyed.begin(), keyed.end(), std::pair<std::uint64_t, std::uint32_t>{back, 0});
    if (it == keyed.end() || it->first != back) return std::nullopt;
    across[side] = it->second;
  }
  return across;
}

// The faces that stay once welded, with a vertex per fan: the corners of the faces around a vertex
// joined across each side to the side's `partner`. The first fan at a place keeps its vertex, further
// ones get copies at the end, each noted in `copyOf` by its place.
TriangleMesh fansOfWelded(const TriangleMesh& mesh, const std::vector<std::array<std::uint32_t, 3>>& corners,
                          const std::vector<bool>& goes, const std::vector<std::uint32_t>& partner,
                          std::vector<std::uint32_t>& copyOf) {
  std::vector<std::uint32_t> fan(partner.size());
  std::iota(fan.begin(), fan.end(), 0U);
  for (std::uint32_t side = 0; side < partner.size(); ++side) {
    if (partner[side] == kNoSide) continue;
    // The partner runs into this side's first corner.
    const std::uint32_t corner = 3 * (partner[side] / 3) + (partner[side] % 3 + 1) % 3;
    const std::uint32_t a = rootOf(fan, side);
    const std::uint32_t b = rootOf(fan, corner);
    fan[std::max(a, b)] = std::min(a, b);
  }
  TriangleMesh result{mesh.vertices, {}};
  copyOf.clear();
  std::vector<std::uint32_t> vertexOfFan(partner.size(), kNoSide);
  std::vector<bool> taken(mesh.vertices.size(), false);
  for (std::uint32_t f = 0; f < corners.size(); ++f) {
    if (goes[f]) continue;
    std::array<std::uint32_t, 3> t{};
    for (std::uint32_t k = 0; k < 3; ++k) {
      std::uint32_t& vertex = vertexOfFan[rootOf(fan, 3 * f + k)];
      const std::uint32_t place = corners[f][k];
      if (vertex == kNoSide && !taken[place]) {
        vertex = place;
        taken[place] = true;
      } else if (vertex == kNoSide) {
        vertex = static_cast<std::uint32_t>(result.vertices.size());
        result.vertices.push_back(mesh.vertices[place]);
        copyOf.push_back(place);
      }
      t[k] = vertex;
    }
    result.triangles.push_back(t);
  }
  return result;
}

// Where two sheets met through a neck that welding closed, they may still be one fan at each end of
// an edge both have: its sides come twice each way. Those running from the lower vertex to the
// higher, in pairs; nothing where a side comes more than twice.
std::optional<std::vector<std::array<std::uint32_t, 2>>> sidesComingTwice(const TriangleMesh& welded,
                                                                          const std::vector<bool>& goes) {
  KeyedSides keyed;
  for (std::uint32_t f = 0, kept = 0; f < goes.size(); ++f) {
    if (!goes[f]) addSides(keyed, welded.triangles[kept++], f);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::array<std::uint32_t, 2>> twice;
  for (std::size_t i = 0; i + 1 < keyed.size(); ++i) {
    if (keyed[i].first != keyed[i + 1].first) continue;
    if (i + 2 < keyed.size() && keyed[i + 2].first == keyed[i].first) return std::nullopt;
    if ((keyed[i].first >> 32) < (keyed[i].first & 0xffffffffU))
      twice.push_back({keyed[i].second, keyed[i + 1].second});
    ++i;
  }
  return twice;
}

// Each side of a pair coming twice joined to the other's partner: the fans at its ends part, each
// sheet keeping its own.
void rejoinSheets(const std::vector<std::array<std::uint32_t, 2>>& twice, std::vector<std::uint32_t>& partner) {
  for (const auto& [s1, s2] : twice) {
    const std::uint32_t p1 = partner[s1];
    const std::uint32_t p2 = partner[s2];
    partner[s1] = p2;
    partner[p2] = s1;
    partner[s2] = p1;
    partner[p1] = s2;
  }
}

// The mesh with the ends of each edge of no length welded into one vertex: rounding brought
// together the ends of an edge shorter than a unit in the last place. Where they also share a
// corner beyond the edge's two faces (the two sides of a sliver wedge that rounding closed), no
// collapse can mend the edge without pinching the surface, and mending gives up. Welding moves
// nothing: the faces on such an edge lose their area and go, and faces that then lie on each other
// turned opposite ways go in pairs, as the wedge's sides do. The faces on either side of one that
// goes then meet across it. Where welding closed a neck narrower than a unit in the last place
// between two sheets, their fans meet at the welded vertex, along an edge of four faces at times:
// each fan keeps a copy of the vertex of its own, and the sheets stay apart for the parting of
// copies at one place. Welded vertices and their copies join `rounded`, renumbered with the mesh.
// Nothing when no edge has its ends at one place, or the mesh is not a closed, oriented surface.
std::optional<TriangleMesh> weldedEdgesOfNoLength(const TriangleMesh& mesh, std::vector<std::uint32_t>& rounded) {
  const std::size_t vertexCount = mesh.vertices.size();
  if (3 * mesh.triangles.size() >= kNoSide) return std::nullopt;
  std::vector<std::uint32_t> root(vertexCount);
  std::iota(root.begin(), root.end(), 0U);
  std::vector<char> welded(vertexCount, 0);
  bool any = false;
  for (const auto& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = t[k];
      const std::uint32_t b = t[(k + 1) % 3];
      if (a >= vertexCount || b >= vertexCount) return std::nullopt;
      if (a == b || mesh.vertices[a] != mesh.vertices[b]) continue;
      const std::uint32_t ra = rootOf(root, a);
      const std::uint32_t rb = rootOf(root, b);
      root[std::max(ra, rb)] = std::min(ra, rb);
      welded[std::min(ra, rb)] = 1;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  const std::optional<std::vector<std::uint32_t>> across = sidesAcross(mesh);
  if (!across) return std::nullopt;
  std::vector<std::array<std::uint32_t, 3>> corners(mesh.triangles.size());
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) {
    for (std::uint32_t k = 0; k < 3; ++k) corners[f][k] = rootOf(root, mesh.triangles[f][k]);
  }
  const WeldedFacesGoing going(corners, welded);
  std::optional<std::vector<std::uint32_t>> partner = going.partners(*across);
  if (!partner) return std::nullopt;
  std::vector<std::uint32_t> copyOf;
  TriangleMesh result = fansOfWelded(mesh, corners, going.goes, *partner, copyOf);
  const auto twice = sidesComingTwice(result, going.goes);
  if (!twice) return std::nullopt;
  if (!twice->empty()) {
    rejoinSheets(*twice, *partner);
    result = fansOfWelded(mesh, corners, going.goes, *partner, copyOf);
  }
  std::vector<bool> marked(result.vertices.size(), false);
  for (const std::uint32_t v : rounded) {
    if (v < vertexCount) marked[rootOf(root, v)] = true;
  }
  for (std::uint32_t v = 0; v < vertexCount; ++v) {
    if (welded[v] && rootOf(root, v) == v) marked[v] = true;
  }
  for (std::uint32_t i = 0; i < copyOf.size(); ++i) marked[copyOf[i]] = marked[vertexCount + i] = true;
  const std::vector<std::uint32_t> index = dropUnusedVertices(result);
  rounded.clear();
  for (std::uint32_t v = 0; v < marked.size(); ++v) {
    if (marked[v] && index[v] != kDroppedVertex) rounded.push_back(index[v]);
  }
  std::sort(rounded.begin(), rounded.end());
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

using Reach = RoundingRepair<InexactMesh>::Reach;

// The rounding of an exact result as the result where it stands for the same closed surface (see
// InexactBooleanPass::roundSoundly), without welding; `movedFar` tells whether mending moved a vertex
// farther than a rounding step.
bool roundedAsItStands(TriangleMesh& mesh, const std::vector<std::uint32_t>& rounded, ResultVertices vertices,
                       Reach reach, bool& movedFar) {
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
    if (!part(loaded, moved) || !RoundingRepair<InexactMesh>::run(loaded, moved, step, part, reach, movedFar)) {
      return false;
    }
    dropFlatShells(loaded, moved, step);
    if (!(touchesNothingNear(loaded, moved) || RoundingNudge<InexactMesh>::run(loaded, moved, step))) return false;
    TriangleMesh repaired = Meshes::storeCanonical(loaded);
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
  bool movedFar = false;
  bool ignored = false;
  if (roundedAsItStands(mesh, rounded, vertices, Reach::alongSide, movedFar)) return true;
  std::vector<std::uint32_t> standing = rounded;
  std::optional<TriangleMesh> welded = weldedEdgesOfNoLength(mesh, standing);
  if (welded && roundedAsItStands(*welded, standing, vertices, Reach::alongSide, ignored)) {
    mesh = std::move(*welded);
    return true;
  }
  // A vertex that mending moved along a low face's long side may have crossed a sheet lying nearer
  // than that; mending then keeps within a step, and leaves such a face thin.
  return movedFar && roundedAsItStands(mesh, rounded, vertices, Reach::step, ignored);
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
  return Meshes::storeCanonical(source);
}

}  // namespace zelto::meshlib
