#include "ZeltoGeometry/MeshLibrary/StarShapedCentre.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "ZeltoGeometry/MeshLibrary/MeshBox.hpp"
#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

namespace zelto::meshlib {

namespace {

// Face evaluations spent on the search, whatever the part's size: it runs wherever operands touch
// and the part's mean would not do, also for parts that are star-shaped about no point at all.
constexpr std::size_t kStarSearchBudget = std::size_t{1} << 16;
constexpr std::size_t kStarSearchLeastSteps = 16;
// How far inside every face plane the search aims, as a share of the part's size: far above
// rounding, below the width of the region such points fill in a part with a fillet.
constexpr double kStarMarginShare = 1e-5;

struct StarPlane {
  StarShapedCentre::Point normal;  // of unit length, outward
  double offset;                   // normal · (a point of the face)
};

bool starSeesAllFromInside(const TriangleMesh& mesh, const std::vector<std::uint32_t>& faces,
                           const StarShapedCentre::Point& point) {
  return std::all_of(faces.begin(), faces.end(), [&](std::uint32_t f) {
    const auto& t = mesh.triangles[f];
    return PerturbedPredicates::orient(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]], point) < 0;
  });
}

}  // namespace

std::optional<StarShapedCentre::Point> StarShapedCentre::find(const TriangleMesh& mesh,
                                                              const std::vector<std::uint32_t>& faces,
                                                              const Point& start) {
  if (faces.empty()) return std::nullopt;
  if (starSeesAllFromInside(mesh, faces, start)) return start;
  std::vector<StarPlane> planes;
  planes.reserve(faces.size());
  MeshBox box;
  for (const std::uint32_t f : faces) {
    const auto& t = mesh.triangles[f];
    const Point& a = mesh.vertices[t[0]];
    const Point& b = mesh.vertices[t[1]];
    const Point& c = mesh.vertices[t[2]];
    box.add(a);
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    Point n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    for (double& x : n) x /= length;
    planes.push_back({n, n[0] * a[0] + n[1] * a[1] + n[2] * a[2]});
  }
  const double size = std::max({box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]});
  const double margin = kStarMarginShare * size;
  // Each step moves the point onto the inner side of the plane it lies farthest beyond (projection
  // onto the most violated half-space, with the margin): where the half-spaces share a region of
  // some width, this reaches it in a few steps.
  const std::size_t steps = std::max(kStarSearchLeastSteps, kStarSearchBudget / planes.size());
  // It stops as soon as the point lies inside every plane, even by less than the margin (where
  // such points fill only a thin region), and the exact signs confirm it.
  Point x = start;
  for (std::size_t step = 0; step < steps; ++step) {
    double worst = 0;
    double outermost = -std::numeric_limits<double>::infinity();
    const StarPlane* farthest = nullptr;
    for (const StarPlane& plane : planes) {
      const double beyond = plane.normal[0] * x[0] + plane.normal[1] * x[1] + plane.normal[2] * x[2] - plane.offset;
      outermost = std::max(outermost, beyond);
      if (beyond + margin > worst) {
        worst = beyond + margin;
        farthest = &plane;
      }
    }
    if (!std::isfinite(outermost)) return std::nullopt;
    if (outermost < 0 && starSeesAllFromInside(mesh, faces, x)) return x;
    if (farthest == nullptr) return std::nullopt;
    for (int axis = 0; axis < 3; ++axis) x[axis] -= worst * farthest->normal[axis];
  }
  return std::nullopt;
}

}  // namespace zelto::meshlib
