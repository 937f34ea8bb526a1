#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

// CGAL's exact-kernel functors trip GCC's flow analysis inside the library's own templates.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Nef_polyhedron_3.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/convert_nef_polyhedron_to_polygon_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zelto::meshlib {

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
namespace NP = CGAL::parameters;

using InexactKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using ExactKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using InexactMesh = CGAL::Surface_mesh<InexactKernel::Point_3>;
using ExactMesh = CGAL::Surface_mesh<ExactKernel::Point_3>;

constexpr std::int32_t statusInvalidConstruction = 11;

// The library could not build a valid result: reported as a status, never as a crash.
struct Refusal {};

// An intermediate solid of a batch, with its exact bounding box.
struct Piece {
  InexactMesh mesh;
  MeshBox box;
};

InexactMesh toSurfaceMesh(const TriangleMesh& source) {
  InexactMesh mesh;
  mesh.reserve(static_cast<InexactMesh::size_type>(source.vertices.size()),
               static_cast<InexactMesh::size_type>(source.triangles.size() * 3 / 2),
               static_cast<InexactMesh::size_type>(source.triangles.size()));
  for (const auto& v : source.vertices) {
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) throw Refusal{};
    mesh.add_vertex(InexactKernel::Point_3(v[0], v[1], v[2]));
  }
  const std::size_t vertexCount = source.vertices.size();
  for (const auto& t : source.triangles) {
    if (t[0] >= vertexCount || t[1] >= vertexCount || t[2] >= vertexCount) throw Refusal{};
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) throw Refusal{};
    const auto face = mesh.add_face(InexactMesh::Vertex_index(t[0]), InexactMesh::Vertex_index(t[1]),
                                    InexactMesh::Vertex_index(t[2]));
    if (face == InexactMesh::null_face()) throw Refusal{};
  }
  if (!CGAL::is_closed(mesh)) throw Refusal{};
  return mesh;
}

template <class Mesh>
TriangleMesh toTriangleMesh(const Mesh& mesh) {
  TriangleMesh result;
  result.vertices.reserve(mesh.number_of_vertices());
  result.triangles.reserve(mesh.number_of_faces());
  std::vector<std::uint32_t> index(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), 0);
  std::uint32_t next = 0;
  for (auto v : mesh.vertices()) {
    const auto& p = mesh.point(v);
    result.vertices.push_back({CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())});
    index[v.idx()] = next++;
  }
  for (auto f : mesh.faces()) {
    std::array<std::uint32_t, 3> triangle{};
    std::size_t corner = 0;
    std::uint32_t first = 0;
    std::uint32_t previous = 0;
    for (auto v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) {
      const std::uint32_t i = index[v.idx()];
      if (corner == 0) {
        first = i;
      } else if (corner >= 2) {
        triangle = {first, previous, i};
        result.triangles.push_back(triangle);
      }
      previous = i;
      ++corner;
    }
  }
  return result;
}

template <class Target, class Source>
Target convertMesh(const Source& source) {
  Target target;
  CGAL::copy_face_graph(source, target);
  return target;
}

template <class Mesh>
bool corefineInto(BooleanOperation operation, Mesh& a, Mesh& b, Mesh& out) {
  const auto np = NP::throw_on_self_intersection(true);
  switch (operation) {
    case BooleanOperation::subtract:
      return PMP::corefine_and_compute_difference(a, b, out, np);
    case BooleanOperation::intersect:
      return PMP::corefine_and_compute_intersection(a, b, out, np);
    case BooleanOperation::add:
      break;
  }
  return PMP::corefine_and_compute_union(a, b, out, np);
}

std::optional<InexactMesh> inexactBoolean(BooleanOperation operation, const InexactMesh& a, const InexactMesh& b) {
  InexactMesh first = a;
  InexactMesh second = b;
  InexactMesh out;
  try {
    if (!corefineInto(operation, first, second, out)) return std::nullopt;
  } catch (const PMP::Corefinement::Self_intersection_exception&) {
    return std::nullopt;
  }
  // New vertices were rounded to doubles: a result that crosses itself would poison every
  // later operation, so it is checked and recomputed exactly instead.
  if (!CGAL::is_closed(out) || PMP::does_self_intersect(out)) return std::nullopt;
  return out;
}

std::optional<InexactMesh> exactBoolean(BooleanOperation operation, const InexactMesh& a, const InexactMesh& b) {
  ExactMesh first = convertMesh<ExactMesh>(a);
  ExactMesh second = convertMesh<ExactMesh>(b);
  ExactMesh out;
  try {
    if (!corefineInto(operation, first, second, out)) return std::nullopt;
  } catch (const PMP::Corefinement::Self_intersection_exception&) {
    return std::nullopt;
  }
  if (!CGAL::is_closed(out)) return std::nullopt;
  return convertMesh<InexactMesh>(out);
}

// Last resort for results that are not manifold (solids touching along an edge or at a vertex):
// Nef polyhedra represent them; the surface is then rebuilt with touching parts split apart.
std::optional<InexactMesh> nefBoolean(BooleanOperation operation, const InexactMesh& a, const InexactMesh& b) {
  using Nef = CGAL::Nef_polyhedron_3<ExactKernel>;
  ExactMesh first = convertMesh<ExactMesh>(a);
  ExactMesh second = convertMesh<ExactMesh>(b);
  Nef nefA(first);
  Nef nefB(second);
  Nef result;
  switch (operation) {
    case BooleanOperation::subtract:
      result = nefA - nefB;
      break;
    case BooleanOperation::intersect:
      result = nefA * nefB;
      break;
    case BooleanOperation::add:
      result = nefA + nefB;
      break;
  }
  result = result.regularization();
  std::vector<ExactKernel::Point_3> points;
  std::vector<std::vector<std::size_t>> polygons;
  CGAL::convert_nef_polyhedron_to_polygon_soup(result, points, polygons, true);
  if (polygons.empty()) return InexactMesh{};
  std::vector<InexactKernel::Point_3> roundedPoints;
  roundedPoints.reserve(points.size());
  for (const auto& p : points) {
    roundedPoints.emplace_back(CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z()));
  }
  PMP::orient_polygon_soup(roundedPoints, polygons);
  InexactMesh out;
  PMP::polygon_soup_to_polygon_mesh(roundedPoints, polygons, out);
  if (!CGAL::is_closed(out)) return std::nullopt;
  PMP::orient_to_bound_a_volume(out);
  return out;
}

InexactMesh booleanOf(BooleanOperation operation, const InexactMesh& a, const InexactMesh& b) {
  if (auto result = inexactBoolean(operation, a, b)) return std::move(*result);
  if (auto result = exactBoolean(operation, a, b)) return std::move(*result);
  if (auto result = nefBoolean(operation, a, b)) return std::move(*result);
  throw Refusal{};
}

// Two solids whose boxes do not even touch share nothing: their union is both meshes side by side.
Piece combine(Piece a, Piece b) {
  MeshBox box = a.box;
  box.add(b.box);
  if (!a.box.touches(b.box)) {
    a.mesh += b.mesh;
    return {std::move(a.mesh), box};
  }
  return {booleanOf(BooleanOperation::add, a.mesh, b.mesh), box};
}

// Union in a balanced tree split along the widest spread of the box centres, so that pairs are
// neighbours and each mesh takes part in few corefinements.
Piece unionTree(std::vector<Piece>& pieces, std::size_t begin, std::size_t end) {
  if (end - begin == 1) return std::move(pieces[begin]);
  int axis = 0;
  double widest = -1.0;
  for (int i = 0; i < 3; ++i) {
    double low = pieces[begin].box.centre(i);
    double high = low;
    for (std::size_t k = begin; k < end; ++k) {
      low = std::min(low, pieces[k].box.centre(i));
      high = std::max(high, pieces[k].box.centre(i));
    }
    if (high - low > widest) {
      widest = high - low;
      axis = i;
    }
  }
  const std::size_t middle = begin + (end - begin) / 2;
  std::nth_element(pieces.begin() + static_cast<std::ptrdiff_t>(begin), pieces.begin() + static_cast<std::ptrdiff_t>(middle),
                   pieces.begin() + static_cast<std::ptrdiff_t>(end),
                   [axis](const Piece& x, const Piece& y) { return x.box.centre(axis) < y.box.centre(axis); });
  Piece left = unionTree(pieces, begin, middle);
  Piece right = unionTree(pieces, middle, end);
  return combine(std::move(left), std::move(right));
}

// Groups of pieces whose boxes touch, transitively; different groups never need corefinement.
std::vector<std::vector<std::size_t>> touchingGroups(const std::vector<Piece>& pieces) {
  const std::size_t n = pieces.size();
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  auto find = [&parent](std::size_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  };
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&pieces](std::size_t x, std::size_t y) { return pieces[x].box.min[0] < pieces[y].box.min[0]; });
  for (std::size_t i = 0; i < n; ++i) {
    const MeshBox& box = pieces[order[i]].box;
    for (std::size_t j = i + 1; j < n && pieces[order[j]].box.min[0] <= box.max[0]; ++j) {
      if (box.touches(pieces[order[j]].box)) parent[find(order[i])] = find(order[j]);
    }
  }
  std::vector<std::vector<std::size_t>> groups;
  std::vector<std::size_t> groupOf(n, n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t root = find(i);
    if (groupOf[root] == n) {
      groupOf[root] = groups.size();
      groups.emplace_back();
    }
    groups[groupOf[root]].push_back(i);
  }
  return groups;
}

Piece unionAll(std::vector<Piece> pieces) {
  if (pieces.empty()) return {};
  if (pieces.size() == 1) return std::move(pieces.front());
  Piece result;
  for (const auto& group : touchingGroups(pieces)) {
    std::vector<Piece> members;
    members.reserve(group.size());
    for (std::size_t i : group) members.push_back(std::move(pieces[i]));
    Piece united = unionTree(members, 0, members.size());
    result.mesh += united.mesh;
    result.box.add(united.box);
  }
  return result;
}

Piece pieceOf(const BooleanOperand& operand) { return {toSurfaceMesh(*operand.mesh), operand.box}; }

bool isEmptyOperand(const BooleanOperand& operand) { return operand.mesh->triangles.empty(); }

TriangleMesh evaluateMesh(BooleanOperation operation, const std::vector<BooleanOperand>& operands) {
  if (operands.empty()) return {};
  switch (operation) {
    case BooleanOperation::subtract: {
      const BooleanOperand& base = operands.front();
      if (isEmptyOperand(base)) return {};
      std::vector<Piece> cutters;
      for (std::size_t i = 1; i < operands.size(); ++i) {
        // A cutter outside the base's box removes nothing.
        if (!isEmptyOperand(operands[i]) && operands[i].box.overlapsInside(base.box)) {
          cutters.push_back(pieceOf(operands[i]));
        }
      }
      if (cutters.empty()) return *base.mesh;
      Piece cutter = unionAll(std::move(cutters));
      InexactMesh baseMesh = toSurfaceMesh(*base.mesh);
      return toTriangleMesh(booleanOf(BooleanOperation::subtract, baseMesh, cutter.mesh));
    }
    case BooleanOperation::intersect: {
      MeshBox common = operands.front().box;
      for (const auto& operand : operands) {
        if (isEmptyOperand(operand)) return {};
        for (int i = 0; i < 3; ++i) {
          common.min[i] = std::max(common.min[i], operand.box.min[i]);
          common.max[i] = std::min(common.max[i], operand.box.max[i]);
        }
      }
      // No common interior: nothing of volume is left.
      for (int i = 0; i < 3; ++i) {
        if (!(common.min[i] < common.max[i])) return {};
      }
      if (operands.size() == 1) return *operands.front().mesh;
      InexactMesh result = toSurfaceMesh(*operands.front().mesh);
      for (std::size_t i = 1; i < operands.size(); ++i) {
        result = booleanOf(BooleanOperation::intersect, result, toSurfaceMesh(*operands[i].mesh));
        if (result.number_of_faces() == 0) return {};
      }
      return toTriangleMesh(result);
    }
    case BooleanOperation::add:
      break;
  }
  std::vector<Piece> pieces;
  for (const auto& operand : operands) {
    if (!isEmptyOperand(operand)) pieces.push_back(pieceOf(operand));
  }
  if (pieces.empty()) return {};
  if (pieces.size() == 1) {
    for (const auto& operand : operands) {
      if (!isEmptyOperand(operand)) return *operand.mesh;
    }
  }
  return toTriangleMesh(unionAll(std::move(pieces)).mesh);
}

template <class Mesh, class Kernel>
std::optional<Mesh> clipped(Mesh mesh, const typename Kernel::Plane_3& plane) {
  try {
    if (!PMP::clip(mesh, plane, NP::clip_volume(true).throw_on_self_intersection(true))) return std::nullopt;
  } catch (const PMP::Corefinement::Self_intersection_exception&) {
    return std::nullopt;
  }
  if (!CGAL::is_closed(mesh)) return std::nullopt;
  return mesh;
}

}  // namespace

SolidResult BooleanEngine::evaluate(BooleanOperation operation, const std::vector<BooleanOperand>& operands) {
  try {
    return {evaluateMesh(operation, operands), 0};
  } catch (const Refusal&) {
    return {{}, statusInvalidConstruction};
  } catch (const CGAL::Failure_exception&) {
    return {{}, statusInvalidConstruction};
  }
}

SolidResult BooleanEngine::trim(const TriangleMesh& mesh, const std::array<double, 3>& normal, double offset) {
  if (!std::isfinite(normal[0]) || !std::isfinite(normal[1]) || !std::isfinite(normal[2]) || !std::isfinite(offset)) {
    return {{}, statusInvalidConstruction};
  }
  const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (!(length > 0.0) || !std::isfinite(length)) {
    // No direction: 0 >= offset holds everywhere or nowhere.
    return offset <= 0.0 ? SolidResult{mesh, 0} : SolidResult{};
  }
  const std::array<double, 3> n{normal[0] / length, normal[1] / length, normal[2] / length};
  const MeshBox box = MeshBox::of(mesh);
  if (box.isEmpty()) return {};
  double lowest = 0.0;
  double highest = 0.0;
  for (int i = 0; i < 3; ++i) {
    lowest += n[i] * (n[i] >= 0 ? box.min[i] : box.max[i]);
    highest += n[i] * (n[i] >= 0 ? box.max[i] : box.min[i]);
  }
  if (lowest >= offset) return {mesh, 0};
  if (highest <= offset) return {};
  try {
    InexactMesh source = toSurfaceMesh(mesh);
    // The kept half-space is the negative side of the plane −n·p + offset = 0.
    if (auto result = clipped<InexactMesh, InexactKernel>(
            source, InexactKernel::Plane_3(-n[0], -n[1], -n[2], offset))) {
      if (!PMP::does_self_intersect(*result)) return {toTriangleMesh(*result), 0};
    }
    if (auto result = clipped<ExactMesh, ExactKernel>(convertMesh<ExactMesh>(source),
                                                       ExactKernel::Plane_3(-n[0], -n[1], -n[2], offset))) {
      return {toTriangleMesh(*result), 0};
    }
    return {{}, statusInvalidConstruction};
  } catch (const Refusal&) {
    return {{}, statusInvalidConstruction};
  } catch (const CGAL::Failure_exception&) {
    return {{}, statusInvalidConstruction};
  }
}

}  // namespace zelto::meshlib
