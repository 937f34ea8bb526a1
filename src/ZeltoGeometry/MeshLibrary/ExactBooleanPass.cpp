#include "ZeltoGeometry/MeshLibrary/ExactBooleanPass.hpp"

// CGAL's exact-kernel functors trip GCC's flow analysis inside the library's own templates.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/manifoldness.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <utility>

#include "ZeltoGeometry/MeshLibrary/BooleanBatch.hpp"
#include "ZeltoGeometry/MeshLibrary/RoundingNudge.hpp"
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
  // The claim to be free of crossings rests on contacts parted by moving points, here or in an
  // operand this result was made from, rather than on corefinement alone.
  bool parted = false;
};

namespace {

// Every operand is checked near the cuts: corefinement of one that crosses itself is undefined.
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

bool separateTouchingPoints(ExactMesh& mesh, bool& parted);

class ExactSteps {
 public:
  using Mesh = ExactMesh;

  // `mayCross`: some operand is not known to be free of crossings, so neither is the result.
  explicit ExactSteps(bool mayCross) : mayCross_(mayCross) {}

  // False also once a step has left a contact that could not be parted.
  bool crossingFree() const { return !mayCross_; }

  // Whether a step parted contacts by moving points.
  bool parted() const { return parted_; }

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
    if (!Meshes::removeDegenerateFaces(mesh)) throw MeshRefusal{};
    return mesh;
  }

  // Corefinement refuses results with edges shared by four faces; such contacts are retried on a
  // perturbed second operand, by a distance far below print resolution (at most 1e-7, then 1e-5 of
  // a millimetre). Results touching themselves at a point are kept only on the last attempt, and
  // parted at once: the next step of the batch would take the contact for a crossing.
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
      // A result whose links are broken is checked first: every later step walks them.
      if (manifold && Meshes::isWellFormed(out) && CGAL::is_closed(out) &&
          (attempt + 1 == attempts || !Meshes::hasPinchedVertex(out))) {
        if (!separateTouchingPoints(out, parted_)) mayCross_ = true;
        a = Meshes::canonical(out);
        return;
      }
    }
    throw MeshRefusal{};
  }

 private:
  bool mayCross_;
  bool parted_ = false;
};

using Direction = std::array<double, 3>;

// The unit direction into the solid at `v`, from the area-weighted normals of the faces around
// it, and the length of its shortest edge; a zero direction where the faces cancel out.
std::pair<Direction, double> inwardAt(const ExactMesh& mesh, ExactMesh::Vertex_index v) {
  Direction n{0.0, 0.0, 0.0};
  double shortest = std::numeric_limits<double>::infinity();
  const Direction o = Meshes::approximate(mesh.point(v));
  for (auto h : CGAL::halfedges_around_target(mesh.halfedge(v), mesh)) {
    const Direction a = Meshes::approximate(mesh.point(mesh.source(h)));
    shortest = std::min(shortest, std::hypot(a[0] - o[0], a[1] - o[1], a[2] - o[2]));
    if (mesh.is_border(h)) continue;
    const Direction b = Meshes::approximate(mesh.point(mesh.target(mesh.next(h))));
    const Direction u{a[0] - o[0], a[1] - o[1], a[2] - o[2]};
    const Direction w{b[0] - o[0], b[1] - o[1], b[2] - o[2]};
    // Faces run a → v → b, so u × w points into the solid.
    n[0] += u[1] * w[2] - u[2] * w[1];
    n[1] += u[2] * w[0] - u[0] * w[2];
    n[2] += u[0] * w[1] - u[1] * w[0];
  }
  const double length = std::hypot(n[0], n[1], n[2]);
  if (!(length > 0.0) || !std::isfinite(length)) return {{0.0, 0.0, 0.0}, 0.0};
  return {{n[0] / length, n[1] / length, n[2] / length}, shortest};
}

// Where each copy of a contact point goes. Solids touching from outside part when each copy moves
// into its own solid; hollows touching inside one solid part when each moves out of it, which is
// the case when the copies' neighbours lie on each other's inner side. That guess fails where the
// sides are nearly flat against each other, so the caller tries the opposite sense too.
std::vector<Kernel::Vector_3> partingMoves(const ExactMesh& mesh, const std::vector<ExactMesh::Vertex_index>& copies) {
  std::vector<Direction> inwards;
  std::vector<double> distances;
  double side = 0.0;
  for (ExactMesh::Vertex_index v : copies) {
    const auto [inward, shortest] = inwardAt(mesh, v);
    inwards.push_back(inward);
    distances.push_back(std::min(1e-6, 0.01 * shortest));
    const Direction o = Meshes::approximate(mesh.point(v));
    for (ExactMesh::Vertex_index other : copies) {
      if (other == v) continue;
      for (auto u : CGAL::vertices_around_target(mesh.halfedge(other), mesh)) {
        const Direction q = Meshes::approximate(mesh.point(u));
        side += (q[0] - o[0]) * inward[0] + (q[1] - o[1]) * inward[1] + (q[2] - o[2]) * inward[2];
      }
    }
  }
  const double sense = side > 0.0 ? -1.0 : 1.0;
  std::vector<Kernel::Vector_3> moves;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const double d = sense * distances[i];
    moves.emplace_back(inwards[i][0] * d, inwards[i][1] * d, inwards[i][2] * d);
  }
  return moves;
}

// A result that touches itself at a point, through one vertex or two at the same place, cannot be
// loaded back for a later step: the contact looks like a crossing. Each side gets a vertex of its
// own, moved by a distance far below print resolution so that the sides come apart. A contact
// whose move makes faces cross tries the next one: the guessed sense at decreasing distances (for
// features finer than the first move), then the opposite sense; after the last it stays as it is.
// The faces around a moved copy are checked against every face they reach, joined to them or not:
// a move of 1e-6 can push a fan through a face of another sheet whose corners did not move.
// Contacts advance one by one, so that one that cannot be parted keeps no other from parting.
// False when a contact stays; `parted` is set where there was any.
bool separateTouchingPoints(ExactMesh& mesh, bool& parted) {
  PMP::duplicate_non_manifold_vertices(mesh);
  const std::vector<std::vector<ExactMesh::Vertex_index>> touching = Meshes::coincidentVertices(mesh);
  if (touching.empty()) return true;
  parted = true;
  constexpr double tries[] = {1.0, 1e-3, 1e-6, -1.0, -1e-3, -1e-6};
  constexpr std::size_t kept = std::size(tries);
  struct Contact {
    std::vector<Kernel::Point_3> places;
    std::vector<Kernel::Vector_3> moves;
    std::size_t attempt = 0;
  };
  std::vector<Contact> contacts;
  std::vector<std::size_t> contactOf(mesh.number_of_vertices() + mesh.number_of_removed_vertices(), touching.size());
  std::vector<ExactMesh::Vertex_index> moved;
  for (std::size_t c = 0; c < touching.size(); ++c) {
    Contact contact;
    contact.moves = partingMoves(mesh, touching[c]);
    for (ExactMesh::Vertex_index v : touching[c]) {
      contact.places.push_back(mesh.point(v));
      contactOf[v.idx()] = c;
      moved.push_back(v);
    }
    contacts.push_back(std::move(contact));
  }
  // Each round advances at least one contact, so there are at most `kept` rounds per contact.
  while (true) {
    for (std::size_t c = 0; c < contacts.size(); ++c) {
      const Contact& contact = contacts[c];
      for (std::size_t i = 0; i < touching[c].size(); ++i) {
        mesh.point(touching[c][i]) = contact.attempt < kept
                                         ? contact.places[i] + contact.moves[i] * Kernel::FT(tries[contact.attempt])
                                         : contact.places[i];
      }
    }
    const auto crossings = RoundingNudge<ExactMesh>::crossingsNear(mesh, moved);
    std::vector<char> involved(contacts.size(), 0);
    for (const auto& [f, g] : crossings) {
      for (ExactMesh::Face_index face : {f, g}) {
        for (auto v : CGAL::vertices_around_face(mesh.halfedge(face), mesh)) {
          if (contactOf[v.idx()] < contacts.size()) involved[contactOf[v.idx()]] = 1;
        }
      }
    }
    bool advanced = false;
    bool stays = false;
    for (std::size_t c = 0; c < contacts.size(); ++c) {
      if (involved[c] != 0 && contacts[c].attempt < kept) {
        ++contacts[c].attempt;
        advanced = true;
      }
      if (contacts[c].attempt == kept) stays = true;
    }
    if (!advanced) return !stays;
  }
}

}  // namespace

ExactBooleanPass::Result ExactBooleanPass::run(BooleanOperation operation,
                                               const std::vector<const BooleanOperand*>& operands) {
  ExactMesh mesh;
  bool crossingFree = false;
  // Corefinement of an operand that crosses itself unchecked is undefined (it may crash or never
  // end), and every operand is checked near the cuts: a claim to be free of crossings can be wrong
  // where partings crossed a face unseen, or where the Boolean core's check around the vertices it
  // made missed a crossing away from them. The check costs a fraction of the exact pass, which few
  // calls reach.
  bool parted = std::any_of(operands.begin(), operands.end(), [](const BooleanOperand* operand) {
    return operand->exact != nullptr && operand->exact->parted;
  });
  try {
    ExactSteps steps(!allCrossingFree(operands));
    BooleanBatch<ExactSteps> batch(steps);
    mesh = batch.run(operation, operands);
    crossingFree = separateTouchingPoints(mesh, parted) && steps.crossingFree();
    parted = parted || steps.parted();
  } catch (const CGAL::Failure_exception&) {
    throw MeshRefusal{};
  }
  Result result;
  result.crossingFree = crossingFree;
  std::vector<ExactMesh::Vertex_index> origin;
  result.mesh = Meshes::store(mesh, &origin);
  auto exact = std::make_shared<ExactCoordinates>();
  exact->parted = parted;
  exact->points.reserve(origin.size());
  for (std::size_t i = 0; i < origin.size(); ++i) {
    const auto& p = mesh.point(origin[i]);
    std::array<ExactNumber, 3> coordinates{CGAL::exact(p.x()), CGAL::exact(p.y()), CGAL::exact(p.z())};
    for (int k = 0; k < 3; ++k) {
      if (ExactNumber(result.mesh.vertices[i][static_cast<std::size_t>(k)]) !=
          coordinates[static_cast<std::size_t>(k)]) {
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
  if (!Meshes::isWellFormed(source) || !CGAL::is_closed(source)) return std::nullopt;
  return Meshes::storeCanonical(source);
}

}  // namespace zelto::meshlib
