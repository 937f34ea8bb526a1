#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"

// CGAL's exact-kernel functors trip GCC's flow analysis inside the library's own templates.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/BooleanBatch.hpp"
#include "ZeltoGeometry/MeshLibrary/SurfaceMeshes.hpp"

namespace zelto::meshlib {

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
namespace NP = CGAL::parameters;

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using ExactMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Meshes = SurfaceMeshes<ExactMesh>;
using ExactNumber = Kernel::Exact_kernel::FT;

}  // namespace

struct ExactCoordinates {
  std::vector<std::array<ExactNumber, 3>> points;
};

namespace {

bool corefine(BooleanOperation operation, ExactMesh& a, ExactMesh& b, ExactMesh& out) {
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

// The second operand scaled about its centre by a hair: contact along an edge or at a point
// becomes either apart or overlapping, which a closed manifold result can represent. A cutter
// grows (what it touches is cut), other operands shrink (what touches stays apart).
ExactMesh perturbed(BooleanOperation operation, const ExactMesh& mesh, const MeshBox& box, double amount) {
  const double size = std::max({box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2], 1.0});
  const double factor = 1.0 + (operation == BooleanOperation::subtract ? amount : -amount) / size;
  const Kernel::Point_3 centre(box.centre(0), box.centre(1), box.centre(2));
  ExactMesh result = mesh;
  for (auto v : result.vertices()) result.point(v) = centre + (result.point(v) - centre) * Kernel::FT(factor);
  return result;
}

class ExactSteps {
 public:
  using Mesh = ExactMesh;

  ExactMesh load(const std::vector<const BooleanOperand*>& operands) {
    ExactMesh mesh;
    std::vector<const TriangleMesh*> sources;
    sources.reserve(operands.size());
    for (const BooleanOperand* operand : operands) sources.push_back(operand->mesh);
    Meshes::reserve(mesh, sources);
    for (const BooleanOperand* operand : operands) {
      const TriangleMesh& source = *operand->mesh;
      const ExactCoordinates* exact = operand->exact.get();
      if (exact != nullptr && exact->points.size() != source.vertices.size()) exact = nullptr;
      Meshes::append(mesh, source, [&source, exact](std::size_t i) {
        if (exact != nullptr) {
          const auto& p = exact->points[i];
          return Kernel::Point_3(Kernel::FT(p[0]), Kernel::FT(p[1]), Kernel::FT(p[2]));
        }
        const auto& v = source.vertices[i];
        return Kernel::Point_3(v[0], v[1], v[2]);
      });
    }
    if (!CGAL::is_closed(mesh)) throw MeshRefusal{};
    return mesh;
  }

  // Corefinement refuses results with edges shared by four faces; such contacts are retried on a
  // perturbed second operand, by a distance far below print resolution (at most 1e-7, then 1e-5 of
  // a millimetre). Results touching themselves at a point are kept only on the last attempt.
  void apply(BooleanOperation operation, ExactMesh& a, ExactMesh& b, const MeshBox& bBox) {
    constexpr double amounts[] = {0.0, 1e-7, 1e-5};
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
      ExactMesh first = a;
      ExactMesh second = attempt == 0 ? b : perturbed(operation, b, bBox, amounts[attempt]);
      ExactMesh out;
      bool manifold = false;
      try {
        manifold = corefine(operation, first, second, out);
      } catch (const PMP::Corefinement::Self_intersection_exception&) {
        throw MeshRefusal{};
      }
      if (manifold && CGAL::is_closed(out) && (attempt + 1 == attempts || !Meshes::hasPinchedVertex(out))) {
        a = std::move(out);
        return;
      }
    }
    throw MeshRefusal{};
  }
};

}  // namespace

ExactBooleanPass::Result ExactBooleanPass::run(BooleanOperation operation,
                                               const std::vector<const BooleanOperand*>& operands) {
  ExactMesh mesh;
  try {
    ExactSteps steps;
    BooleanBatch<ExactSteps> batch(steps);
    mesh = batch.run(operation, operands);
  } catch (const CGAL::Failure_exception&) {
    throw MeshRefusal{};
  }
  Result result;
  std::vector<ExactMesh::Vertex_index> origin;
  result.mesh = Meshes::store(mesh, &origin);
  auto exact = std::make_shared<ExactCoordinates>();
  exact->points.reserve(origin.size());
  for (std::size_t i = 0; i < origin.size(); ++i) {
    const auto& p = mesh.point(origin[i]);
    std::array<ExactNumber, 3> coordinates{CGAL::exact(p.x()), CGAL::exact(p.y()), CGAL::exact(p.z())};
    for (int k = 0; k < 3; ++k) {
      if (ExactNumber(result.mesh.vertices[i][static_cast<std::size_t>(k)]) != coordinates[static_cast<std::size_t>(k)]) {
        result.roundedVertices.push_back(static_cast<std::uint32_t>(i));
        break;
      }
    }
    exact->points.push_back(std::move(coordinates));
  }
  result.exact = std::move(exact);
  return result;
}

std::optional<TriangleMesh> ExactBooleanPass::trim(const TriangleMesh& mesh, const std::array<double, 3>& n,
                                                   double offset) {
  ExactMesh source = Meshes::load(mesh);
  try {
    if (!PMP::clip(source, Kernel::Plane_3(-n[0], -n[1], -n[2], offset),
                   NP::clip_volume(true).throw_on_self_intersection(true))) {
      return std::nullopt;
    }
  } catch (const PMP::Corefinement::Self_intersection_exception&) {
    return std::nullopt;
  } catch (const CGAL::Failure_exception&) {
    return std::nullopt;
  }
  if (!CGAL::is_closed(source)) return std::nullopt;
  return Meshes::store(source);
}

}  // namespace zelto::meshlib
