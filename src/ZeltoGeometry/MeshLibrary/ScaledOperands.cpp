#include "ZeltoGeometry/MeshLibrary/ScaledOperands.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/StarShapedCentre.hpp"

namespace zelto::meshlib {

namespace {

using Point = std::array<double, 3>;

// The centre each vertex is scaled about: one point per part that the part is star-shaped about,
// searched from a point off its mean (a symmetric part's mean can lie on the plane of an inner
// face); nothing where a part has none.
std::optional<std::vector<Point>> starCentres(const TriangleMesh& mesh) {
  // Each part numbered from 0, in the order of its first vertex.
  std::vector<std::uint32_t> part = vertexParts(mesh);
  std::vector<std::uint32_t> number(mesh.vertices.size(), UINT32_MAX);
  std::uint32_t count = 0;
  for (std::uint32_t& p : part) {
    if (number[p] == UINT32_MAX) number[p] = count++;
    p = number[p];
  }
  std::vector<std::vector<std::uint32_t>> faces(count);
  for (std::uint32_t f = 0; f < mesh.triangles.size(); ++f) faces[part[mesh.triangles[f][0]]].push_back(f);
  std::vector<Point> sums(count, Point{0, 0, 0});
  std::vector<double> members(count, 0);
  std::vector<MeshBox> boxes(count);
  for (std::uint32_t v = 0; v < mesh.vertices.size(); ++v) {
    for (int i = 0; i < 3; ++i) sums[part[v]][i] += mesh.vertices[v][i];
    members[part[v]] += 1;
    boxes[part[v]].add(mesh.vertices[v]);
  }
  constexpr Point kOffMean{0.071, 0.113, 0.097};
  std::vector<Point> centres(count);
  for (std::uint32_t p = 0; p < count; ++p) {
    Point start{};
    for (int i = 0; i < 3; ++i) start[i] = sums[p][i] / members[p] + kOffMean[i] * (boxes[p].max[i] - boxes[p].min[i]);
    const std::optional<Point> centre = StarShapedCentre::find(mesh, faces[p], start);
    if (!centre) return std::nullopt;
    centres[p] = *centre;
  }
  std::vector<Point> byVertex(mesh.vertices.size());
  for (std::uint32_t v = 0; v < mesh.vertices.size(); ++v) byVertex[v] = centres[part[v]];
  return byVertex;
}

}  // namespace

std::size_t ScaledOperands::keptOf(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands) {
  std::size_t kept = 0;
  if (operation != BooleanOperation::subtract) {
    for (std::size_t i = 1; i < operands.size(); ++i) {
      if (operands[i]->mesh->triangles.size() > operands[kept]->mesh->triangles.size()) kept = i;
    }
  }
  return kept;
}

std::optional<TriangleMesh> ScaledOperands::scaled(const TriangleMesh& mesh, const MeshBox& box,
                                                   BooleanOperation operation, About about, double amount) {
  const double size = std::max({box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2], 1.0});
  const double factor = 1.0 + (operation == BooleanOperation::intersect ? -amount : amount) / size;
  std::optional<std::vector<Point>> centres;
  if (about == About::starCentres) {
    centres = starCentres(mesh);
    if (!centres) return std::nullopt;
  }
  const Point boxCentre{box.centre(0), box.centre(1), box.centre(2)};
  TriangleMesh moved = mesh;
  for (std::size_t v = 0; v < moved.vertices.size(); ++v) {
    const Point& centre = centres ? (*centres)[v] : boxCentre;
    for (int k = 0; k < 3; ++k) moved.vertices[v][k] = centre[k] + (moved.vertices[v][k] - centre[k]) * factor;
  }
  return moved;
}

ScaledOperands::ScaledOperands(BooleanOperation operation, const std::vector<const BooleanOperand*>& operands,
                               About about, double amount) {
  const std::size_t kept = keptOf(operation, operands);
  meshes_.reserve(operands.size());
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const BooleanOperand& operand = *operands[i];
    if (i == kept || operand.mesh->triangles.empty()) {
      operands_.push_back(operand);
      continue;
    }
    std::optional<TriangleMesh> moved = scaled(*operand.mesh, operand.box, operation, about, amount);
    if (!moved) {
      complete_ = false;
      return;
    }
    const TriangleMesh& mesh = meshes_.emplace_back(std::move(*moved));
    operands_.push_back({&mesh, MeshBox::of(mesh), nullptr, InexactBooleanPass::isFreeOfCrossings(mesh)});
  }
}

}  // namespace zelto::meshlib
