#include "ZeltoGeometry/MeshLibrary/RingStackCheck.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/PerturbedPredicates.hpp"

namespace zelto::meshlib {

namespace {

using RingPoint = std::array<double, 3>;
using RingTriangle = std::array<std::uint32_t, 3>;

// Within these bounds every nonzero difference of two coordinates and every product of two such
// differences stays far from underflow and overflow, where the exact signs would no longer be.
constexpr double kRingSmallest = 1e-80;
constexpr double kRingLargest = 1e80;
constexpr int kRingUp = 2;  // the z axis: the signs are read in the xy plane

bool ringCoordinateFits(double x) {
  const double size = std::abs(x);
  return size == 0.0 || (size >= kRingSmallest && size <= kRingLargest);
}

struct RingLayout {
  std::uint32_t size = 0;   // points per ring
  std::uint32_t count = 0;  // rings
};

// The layout the first triangle, (0, 1, size + 1), announces, when every joining triangle and the
// caps' count agree with it.
std::optional<RingLayout> ringLayoutOf(const TriangleMesh& mesh) {
  if (mesh.triangles.empty()) return std::nullopt;
  const RingTriangle& first = mesh.triangles.front();
  if (first[0] != 0 || first[1] != 1 || first[2] < 4) return std::nullopt;
  const std::uint32_t n = first[2] - 1;
  const std::size_t vertexCount = mesh.vertices.size();
  if (vertexCount % n != 0 || vertexCount / n < 2) return std::nullopt;
  const auto rings = static_cast<std::uint32_t>(vertexCount / n);
  // As sizes: the vertex count fits 32 bits, so these products fit 64.
  const std::size_t joining = 2 * std::size_t{n} * (rings - 1);
  if (mesh.triangles.size() != joining + 2 * (std::size_t{n} - 2)) return std::nullopt;
  for (std::uint32_t s = 0; s + 1 < rings; ++s) {
    const std::uint32_t a = s * n;
    const std::uint32_t b = a + n;
    for (std::uint32_t p = 0; p < n; ++p) {
      const std::uint32_t q = p + 1 == n ? 0 : p + 1;
      const std::size_t t = 2 * (std::size_t{a} + p);
      if (mesh.triangles[t] != RingTriangle{a + p, a + q, b + q} ||
          mesh.triangles[t + 1] != RingTriangle{a + p, b + q, b + p}) {
        return std::nullopt;
      }
    }
  }
  return RingLayout{n, rings};
}

// Each ring at one height, strictly rising, with coordinates the exact signs handle.
bool ringsRise(const TriangleMesh& mesh, const RingLayout& layout) {
  for (const RingPoint& v : mesh.vertices) {
    if (!ringCoordinateFits(v[0]) || !ringCoordinateFits(v[1])) return false;
  }
  for (std::uint32_t s = 0; s < layout.count; ++s) {
    const double z = mesh.vertices[std::size_t{s} * layout.size][2];
    if (s > 0 && !(mesh.vertices[std::size_t{s - 1} * layout.size][2] < z)) return false;
    for (std::uint32_t p = 1; p < layout.size; ++p) {
      if (mesh.vertices[std::size_t{s} * layout.size + p][2] != z) return false;
    }
  }
  return true;
}

// The mean of a ring in xy: any point will do that the checks then accept.
RingPoint ringCentre(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring) {
  RingPoint centre{0.0, 0.0, 0.0};
  for (std::uint32_t p = 0; p < layout.size; ++p) {
    const RingPoint& v = mesh.vertices[std::size_t{ring} * layout.size + p];
    centre[0] += v[0];
    centre[1] += v[1];
  }
  for (std::size_t axis = 0; axis < 2; ++axis) {
    centre[axis] /= static_cast<double>(layout.size);
    if (std::abs(centre[axis]) < kRingSmallest) centre[axis] = 0.0;
  }
  return centre;
}

// Half-turns of the direction from `centre` to `point`, with y read as `side` × y: 0 for
// directions in [0, π), 1 for [π, 2π). Comparisons only, so exact.
int ringHalf(const RingPoint& centre, const RingPoint& point, int side) {
  const int dy = side * ((point[1] > centre[1]) - (point[1] < centre[1]));
  return dy > 0 || (dy == 0 && point[0] > centre[0]) ? 0 : 1;
}

// Between rings `ring` and `ring + 1`: the centre strictly on the `side` of every edge of both
// rings and of every cross-section in between, and the lower ring winding once about it.
bool ringPairIsStarShaped(const TriangleMesh& mesh, const RingLayout& layout, std::uint32_t ring, int& side) {
  const RingPoint centre = ringCentre(mesh, layout, ring);
  const auto point = [&](std::uint32_t s, std::uint32_t p) -> const RingPoint& {
    return mesh.vertices[std::size_t{s} * layout.size + p];
  };
  const auto sees = [&](const RingPoint& from, const RingPoint& to, const RingPoint& at) {
    const int sign = PerturbedPredicates::crossComponent(from, to, at, centre, kRingUp);
    if (side == 0) side = sign;
    return sign != 0 && sign == side;
  };
  int wraps = 0;
  for (std::uint32_t p = 0; p < layout.size; ++p) {
    const std::uint32_t q = p + 1 == layout.size ? 0 : p + 1;
    const RingPoint& a = point(ring, p);
    const RingPoint& aNext = point(ring, q);
    const RingPoint& b = point(ring + 1, p);
    const RingPoint& bNext = point(ring + 1, q);
    // The cross-section's edges run along b → bNext from (a, b), and along a → aNext from
    // (a, bNext); the sign is linear in the height, so both ends decide it.
    if (!sees(a, aNext, a) || !sees(a, aNext, bNext) || !sees(b, bNext, b) || !sees(b, bNext, a)) return false;
    wraps += ringHalf(centre, a, side) == 1 && ringHalf(centre, aNext, side) == 0;
  }
  // Caps that tile their rings wind once too, in every case tried; this keeps the argument whole.
  return wraps == 1;
}

// The caps after the joining triangles: each within the bottom or the top ring, facing down or up
// (against or with `side`), and edges paired within the cap except the ring's own, run once
// against the joining triangles.
bool capsTileTheirRings(const TriangleMesh& mesh, const RingLayout& layout, int side) {
  const std::uint32_t n = layout.size;
  const std::uint32_t topStart = (layout.count - 1) * n;
  std::array<std::vector<std::uint64_t>, 2> edges;  // bottom, top
  for (std::size_t t = 2 * std::size_t{n} * (layout.count - 1); t < mesh.triangles.size(); ++t) {
    const RingTriangle& triangle = mesh.triangles[t];
    const bool top = triangle[0] >= topStart;
    const std::uint32_t start = top ? topStart : 0;
    for (const std::uint32_t v : triangle) {
      if (v < start || v - start >= n) return false;
    }
    const RingPoint& x = mesh.vertices[triangle[0]];
    const int facing =
        PerturbedPredicates::crossComponent(x, mesh.vertices[triangle[1]], x, mesh.vertices[triangle[2]], kRingUp);
    if (facing != (top ? side : -side)) return false;
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const std::uint64_t from = triangle[corner] - start;
      const std::uint64_t to = triangle[(corner + 1) % 3] - start;
      edges[top ? 1 : 0].push_back(from << 32 | to);
    }
  }
  for (std::size_t cap = 0; cap < 2; ++cap) {
    std::vector<std::uint64_t>& keys = edges[cap];
    if (keys.size() != 3 * (std::size_t{n} - 2)) return false;
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return false;
    std::size_t ringEdges = 0;
    for (const std::uint64_t key : keys) {
      const auto from = static_cast<std::uint32_t>(key >> 32);
      const auto to = static_cast<std::uint32_t>(key);
      // The joining triangles run the bottom ring forward and the top ring backward.
      const std::uint32_t along = cap == 0 ? (to + 1 == n ? 0 : to + 1) : (from + 1 == n ? 0 : from + 1);
      const bool onRing = cap == 0 ? along == from : along == to;
      const bool paired = std::binary_search(keys.begin(), keys.end(), std::uint64_t{to} << 32 | from);
      if (onRing == paired) return false;
      ringEdges += onRing;
    }
    if (ringEdges != n) return false;
  }
  return true;
}

}  // namespace

bool RingStackCheck::provesFreeOfCrossings(const TriangleMesh& mesh) {
  const std::optional<RingLayout> layout = ringLayoutOf(mesh);
  if (!layout || !ringsRise(mesh, *layout)) return false;
  int side = 0;
  for (std::uint32_t ring = 0; ring + 1 < layout->count; ++ring) {
    if (!ringPairIsStarShaped(mesh, *layout, ring, side)) return false;
  }
  return capsTileTheirRings(mesh, *layout, side);
}

}  // namespace zelto::meshlib
