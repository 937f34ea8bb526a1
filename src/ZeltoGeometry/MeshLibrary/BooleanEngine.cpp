#include "ZeltoGeometry/MeshLibrary/BooleanEngine.hpp"

// CGAL's exact-kernel functors trip GCC's flow analysis inside the library's own templates.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace zelto::meshlib {

struct ExactCoordinates {
  std::vector<std::array<CGAL::Exact_predicates_exact_constructions_kernel::Exact_kernel::FT, 3>> points;
};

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

// A step of the fast inexact pass gave a result that is not a clean closed surface: the batch is
// computed again with exact constructions.
struct NeedsExactPass {};

template <class Mesh>
struct Piece {
  Mesh mesh;
  MeshBox box;
};

template <class Mesh>
Mesh toSurfaceMesh(const TriangleMesh& source, const ExactCoordinates* exact = nullptr) {
  using Point = typename Mesh::Point;
  using Vertex = typename Mesh::Vertex_index;
  Mesh mesh;
  mesh.reserve(static_cast<typename Mesh::size_type>(source.vertices.size()),
               static_cast<typename Mesh::size_type>(source.triangles.size() * 3 / 2),
               static_cast<typename Mesh::size_type>(source.triangles.size()));
  for (std::size_t i = 0; i < source.vertices.size(); ++i) {
    const auto& v = source.vertices[i];
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) throw Refusal{};
    if constexpr (std::is_same_v<Mesh, ExactMesh>) {
      if (exact != nullptr && exact->points.size() == source.vertices.size()) {
        const auto& p = exact->points[i];
        mesh.add_vertex(Point(ExactKernel::FT(p[0]), ExactKernel::FT(p[1]), ExactKernel::FT(p[2])));
        continue;
      }
    }
    mesh.add_vertex(Point(v[0], v[1], v[2]));
  }
  const std::size_t vertexCount = source.vertices.size();
  for (const auto& t : source.triangles) {
    if (t[0] >= vertexCount || t[1] >= vertexCount || t[2] >= vertexCount) throw Refusal{};
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) throw Refusal{};
    if (mesh.add_face(Vertex(t[0]), Vertex(t[1]), Vertex(t[2])) == Mesh::null_face()) throw Refusal{};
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
    std::size_t corner = 0;
    std::uint32_t first = 0;
    std::uint32_t previous = 0;
    for (auto v : CGAL::vertices_around_face(mesh.halfedge(f), mesh)) {
      const std::uint32_t i = index[v.idx()];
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

// The second operand moved off the first by a tiny scaling about its centre: touching along an
// edge or at a vertex becomes either apart or overlapping, which a manifold result can represent.
// A cutter grows (what touches is cut), other operands shrink (what touches stays apart).
ExactMesh perturbed(BooleanOperation operation, const ExactMesh& mesh, const MeshBox& box) {
  const double size = std::max({box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2], 1.0});
  const double factor = 1.0 + (operation == BooleanOperation::subtract ? 1.0 : -1.0) * 1e-7 / size;
  const ExactKernel::Point_3 centre(box.centre(0), box.centre(1), box.centre(2));
  ExactMesh result = mesh;
  for (auto v : result.vertices()) result.point(v) = centre + (result.point(v) - centre) * ExactKernel::FT(factor);
  return result;
}

// One Boolean of the inexact pass. New vertices are rounded to doubles: a result that crosses
// itself would poison every later operation, so it is checked.
InexactMesh inexactStep(BooleanOperation operation, const InexactMesh& a, const InexactMesh& b) {
  InexactMesh first = a;
  InexactMesh second = b;
  InexactMesh out;
  try {
    if (!corefineInto(operation, first, second, out)) throw NeedsExactPass{};
  } catch (const PMP::Corefinement::Self_intersection_exception&) {
    throw NeedsExactPass{};
  }
  if (!CGAL::is_closed(out) || PMP::does_self_intersect(out)) throw NeedsExactPass{};
  return out;
}

// One Boolean of the exact pass: refusals of a non-manifold result are retried once on perturbed
// operands; self-intersecting operands are refused.
ExactMesh exactStep(BooleanOperation operation, const ExactMesh& a, const ExactMesh& b, const MeshBox& bBox) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    ExactMesh first = a;
    ExactMesh second = attempt == 0 ? b : perturbed(operation, b, bBox);
    ExactMesh out;
    try {
      if (corefineInto(operation, first, second, out) && CGAL::is_closed(out)) return out;
    } catch (const PMP::Corefinement::Self_intersection_exception&) {
      throw Refusal{};
    }
  }
  throw Refusal{};
}

template <class Mesh>
Mesh step(BooleanOperation operation, const Piece<Mesh>& a, const Piece<Mesh>& b) {
  if constexpr (std::is_same_v<Mesh, InexactMesh>) {
    return inexactStep(operation, a.mesh, b.mesh);
  } else {
    return exactStep(operation, a.mesh, b.mesh, b.box);
  }
}

// Two solids whose boxes do not even touch share nothing: their union is both meshes side by side.
template <class Mesh>
Piece<Mesh> combine(Piece<Mesh> a, Piece<Mesh> b) {
  MeshBox box = a.box;
  box.add(b.box);
  if (!a.box.touches(b.box)) {
    a.mesh += b.mesh;
    return {std::move(a.mesh), box};
  }
  return {step(BooleanOperation::add, a, b), box};
}

// Union in a balanced tree split along the widest spread of the box centres, so that pairs are
// neighbours and each mesh takes part in few corefinements.
template <class Mesh>
Piece<Mesh> unionTree(std::vector<Piece<Mesh>>& pieces, std::size_t begin, std::size_t end) {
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
  const auto at = [&pieces](std::size_t i) { return pieces.begin() + static_cast<std::ptrdiff_t>(i); };
  std::nth_element(at(begin), at(middle), at(end),
                   [axis](const Piece<Mesh>& x, const Piece<Mesh>& y) { return x.box.centre(axis) < y.box.centre(axis); });
  Piece<Mesh> left = unionTree(pieces, begin, middle);
  Piece<Mesh> right = unionTree(pieces, middle, end);
  return combine(std::move(left), std::move(right));
}

// Groups of boxes that touch, transitively; different groups never need corefinement.
std::vector<std::vector<std::size_t>> touchingGroups(const std::vector<MeshBox>& boxes) {
  const std::size_t n = boxes.size();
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
  std::sort(order.begin(), order.end(), [&boxes](std::size_t x, std::size_t y) { return boxes[x].min[0] < boxes[y].min[0]; });
  for (std::size_t i = 0; i < n; ++i) {
    const MeshBox& box = boxes[order[i]];
    for (std::size_t j = i + 1; j < n && boxes[order[j]].min[0] <= box.max[0]; ++j) {
      if (box.touches(boxes[order[j]])) parent[find(order[i])] = find(order[j]);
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

template <class Mesh>
Piece<Mesh> unionAll(const std::vector<const BooleanOperand*>& operands) {
  std::vector<MeshBox> boxes;
  for (const BooleanOperand* operand : operands) boxes.push_back(operand->box);
  Piece<Mesh> result;
  for (const auto& group : touchingGroups(boxes)) {
    std::vector<Piece<Mesh>> members;
    members.reserve(group.size());
    for (std::size_t i : group) members.push_back({toSurfaceMesh<Mesh>(*operands[i]->mesh, operands[i]->exact.get()), operands[i]->box});
    Piece<Mesh> united = unionTree(members, 0, members.size());
    if (result.box.isEmpty()) {
      result = std::move(united);
    } else {
      result.mesh += united.mesh;
      result.box.add(united.box);
    }
  }
  return result;
}

bool isEmptyOperand(const BooleanOperand& operand) { return operand.mesh->triangles.empty(); }

BooleanOutcome finished(const InexactMesh& mesh) { return {{toTriangleMesh(mesh), 0}, nullptr}; }

// An exact result keeps its exact coordinates for later operations; its mesh is rounded.
BooleanOutcome finished(const ExactMesh& mesh) {
  auto exact = std::make_shared<ExactCoordinates>();
  exact->points.reserve(mesh.number_of_vertices());
  for (auto v : mesh.vertices()) {
    const auto& p = mesh.point(v);
    exact->points.push_back({CGAL::exact(p.x()), CGAL::exact(p.y()), CGAL::exact(p.z())});
  }
  return {{toTriangleMesh(mesh), 0}, std::move(exact)};
}

// The operands that matter, or a result found without any corefinement.
struct Plan {
  std::optional<BooleanOutcome> answer;
  std::vector<const BooleanOperand*> operands;
};

Plan planOf(BooleanOperation operation, const std::vector<BooleanOperand>& operands) {
  Plan plan;
  if (operands.empty()) {
    plan.answer = BooleanOutcome{};
    return plan;
  }
  switch (operation) {
    case BooleanOperation::subtract: {
      const BooleanOperand& base = operands.front();
      if (isEmptyOperand(base)) {
        plan.answer = BooleanOutcome{};
        return plan;
      }
      plan.operands.push_back(&base);
      for (std::size_t i = 1; i < operands.size(); ++i) {
        // A cutter outside the base's box removes nothing.
        if (!isEmptyOperand(operands[i]) && operands[i].box.overlapsInside(base.box)) plan.operands.push_back(&operands[i]);
      }
      if (plan.operands.size() == 1) plan.answer = BooleanOutcome{{*base.mesh, 0}, base.exact};
      return plan;
    }
    case BooleanOperation::intersect: {
      MeshBox common = operands.front().box;
      for (const auto& operand : operands) {
        if (isEmptyOperand(operand)) {
          plan.answer = BooleanOutcome{};
          return plan;
        }
        for (int i = 0; i < 3; ++i) {
          common.min[i] = std::max(common.min[i], operand.box.min[i]);
          common.max[i] = std::min(common.max[i], operand.box.max[i]);
        }
        plan.operands.push_back(&operand);
      }
      // No common interior: nothing of volume is left.
      for (int i = 0; i < 3; ++i) {
        if (!(common.min[i] < common.max[i])) {
          plan.answer = BooleanOutcome{};
          return plan;
        }
      }
      if (plan.operands.size() == 1) plan.answer = BooleanOutcome{{*operands.front().mesh, 0}, operands.front().exact};
      return plan;
    }
    case BooleanOperation::add:
      break;
  }
  for (const auto& operand : operands) {
    if (!isEmptyOperand(operand)) plan.operands.push_back(&operand);
  }
  if (plan.operands.empty()) plan.answer = BooleanOutcome{};
  if (plan.operands.size() == 1) {
    plan.answer = BooleanOutcome{{*plan.operands.front()->mesh, 0}, plan.operands.front()->exact};
  }
  return plan;
}

template <class Mesh>
BooleanOutcome runPlan(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands) {
  switch (operation) {
    case BooleanOperation::subtract: {
      // The cutters are united first (usually apart, so nearly free), then subtracted once.
      const std::vector<const BooleanOperand*> cutters(operands.begin() + 1, operands.end());
      Piece<Mesh> cutter = unionAll<Mesh>(cutters);
      Piece<Mesh> base{toSurfaceMesh<Mesh>(*operands.front()->mesh, operands.front()->exact.get()), operands.front()->box};
      return finished(step(BooleanOperation::subtract, base, cutter));
    }
    case BooleanOperation::intersect: {
      Piece<Mesh> result{toSurfaceMesh<Mesh>(*operands.front()->mesh, operands.front()->exact.get()), operands.front()->box};
      for (std::size_t i = 1; i < operands.size(); ++i) {
        Piece<Mesh> next{toSurfaceMesh<Mesh>(*operands[i]->mesh, operands[i]->exact.get()), operands[i]->box};
        result.mesh = step(BooleanOperation::intersect, result, next);
        if (result.mesh.number_of_faces() == 0) return {};
        result.box = MeshBox::of(toTriangleMesh(result.mesh));
      }
      return finished(result.mesh);
    }
    case BooleanOperation::add:
      break;
  }
  return finished(unionAll<Mesh>(operands).mesh);
}

BooleanOutcome evaluateBatch(BooleanOperation operation, const std::vector<BooleanOperand>& operands) {
  Plan plan = planOf(operation, operands);
  if (plan.answer) return std::move(*plan.answer);
  // Operands that only exist exactly go straight to the exact pass.
  const bool exactOperands = std::any_of(plan.operands.begin(), plan.operands.end(),
                                         [](const BooleanOperand* operand) { return operand->exact != nullptr; });
  if (!exactOperands) {
    try {
      return runPlan<InexactMesh>(operation, plan.operands);
    } catch (const NeedsExactPass&) {
    }
  }
  return runPlan<ExactMesh>(operation, plan.operands);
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

BooleanOutcome BooleanEngine::evaluate(BooleanOperation operation, const std::vector<BooleanOperand>& operands) {
  try {
    return evaluateBatch(operation, operands);
  } catch (const Refusal&) {
    return {{{}, statusInvalidConstruction}, nullptr};
  } catch (const CGAL::Failure_exception&) {
    return {{{}, statusInvalidConstruction}, nullptr};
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
    InexactMesh source = toSurfaceMesh<InexactMesh>(mesh);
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
