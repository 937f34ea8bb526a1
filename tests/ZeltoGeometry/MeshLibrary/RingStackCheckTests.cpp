#include "ZeltoGeometry/MeshLibrary/RingStackCheck.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "ZeltoGeometry/MeshLibrary/InexactBooleanPass.hpp"
#include "ZeltoGeometry/MeshLibrary/Support/TestSolids.hpp"

namespace zelto::meshlib {
namespace ringStackCheckTests {

using testing::boxMesh;
using Ring = std::vector<std::array<double, 2>>;
using CapTriangle = std::array<std::uint32_t, 3>;

// Rings stitched point to point as the lofts stitch them, closed by `cap` (counter-clockwise
// triangles of ring indices) turned down at the bottom and up at the top.
TriangleMesh stackMesh(const std::vector<Ring>& rings, const std::vector<double>& heights,
                       const std::vector<CapTriangle>& cap) {
  TriangleMesh mesh;
  const auto n = static_cast<std::uint32_t>(rings.front().size());
  for (std::size_t s = 0; s < rings.size(); ++s) {
    for (const auto& p : rings[s]) mesh.vertices.push_back({p[0], p[1], heights[s]});
  }
  for (std::uint32_t s = 0; s + 1 < rings.size(); ++s) {
    for (std::uint32_t p = 0; p < n; ++p) {
      const std::uint32_t q = (p + 1) % n;
      mesh.triangles.push_back({s * n + p, s * n + q, (s + 1) * n + q});
      mesh.triangles.push_back({s * n + p, (s + 1) * n + q, (s + 1) * n + p});
    }
  }
  const auto top = static_cast<std::uint32_t>((rings.size() - 1) * n);
  for (const CapTriangle& t : cap) {
    mesh.triangles.push_back({t[0], t[2], t[1]});
    mesh.triangles.push_back({top + t[0], top + t[1], top + t[2]});
  }
  return mesh;
}

std::vector<CapTriangle> fan(std::uint32_t n) {
  std::vector<CapTriangle> triangles;
  for (std::uint32_t p = 1; p + 1 < n; ++p) triangles.push_back({0, p, p + 1});
  return triangles;
}

// A square of side `side` with corners rounded to `radius` by 4 segments each, centred on the origin.
Ring roundedSquare(double side, double radius) {
  Ring ring;
  const double h = side / 2 - radius;
  const std::array<std::array<double, 2>, 4> centres{{{h, -h}, {h, h}, {-h, h}, {-h, -h}}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int k = 0; k <= 4; ++k) {
      const double angle = std::numbers::pi / 2 * (corner - 1 + k / 4.0);
      ring.push_back({centres[corner][0] + radius * std::cos(angle), centres[corner][1] + radius * std::sin(angle)});
    }
  }
  return ring;
}

Ring scaled(const Ring& ring, double factor) {
  Ring result;
  for (const auto& p : ring) result.push_back({factor * p[0], factor * p[1]});
  return result;
}

// A foot as the bins have it: a chamfer, an upright band, a chamfer, its rings offsets of one
// rounded square.
TriangleMesh footMesh() {
  const Ring top = roundedSquare(41.5, 4);
  const std::vector<Ring> rings{roundedSquare(41.5 - 5.9, 4 - 2.95), roundedSquare(41.5 - 4.3, 4 - 2.15),
                                roundedSquare(41.5 - 4.3, 4 - 2.15), top};
  return stackMesh(rings, {0, 0.8, 2.6, 4.75}, fan(static_cast<std::uint32_t>(top.size())));
}

// A five-pointed star, tips of radius 10 and notches of radius 4: star-shaped about its centre,
// not convex. Its cap: a triangle at each tip, the notches' pentagon fanned.
Ring starRing() {
  Ring ring;
  for (int k = 0; k < 10; ++k) {
    const double angle = std::numbers::pi * (0.5 + k / 5.0);
    const double radius = k % 2 == 0 ? 10 : 4;
    ring.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  return ring;
}

std::vector<CapTriangle> starCap() {
  std::vector<CapTriangle> cap;
  for (std::uint32_t k = 0; k < 5; ++k) cap.push_back({(2 * k + 9) % 10, 2 * k, 2 * k + 1});
  cap.insert(cap.end(), {{1, 3, 5}, {1, 5, 7}, {1, 7, 9}});
  return cap;
}

// The ring's points taken from `shift` on: the same outline, joined to the ring below it a
// fraction of a turn further round.
Ring turned(const Ring& ring, std::size_t shift) {
  Ring result;
  for (std::size_t p = 0; p < ring.size(); ++p) result.push_back(ring[(p + shift) % ring.size()]);
  return result;
}

// A dart: a quadrilateral with a notch at its fourth corner, star-shaped about its mean.
const Ring dart{{0, 0}, {10, 0}, {10, 10}, {5, 3}};

TriangleMesh moved(TriangleMesh mesh, double x, double y, double z) {
  for (auto& v : mesh.vertices) v = {v[0] + x, v[1] + y, v[2] + z};
  return mesh;
}

TriangleMesh onItsSide(TriangleMesh mesh) {
  for (auto& v : mesh.vertices) v = {v[0], -v[2], v[1]};
  return mesh;
}

TriangleMesh withPointRaised(TriangleMesh mesh, std::size_t vertex, double by) {
  mesh.vertices[vertex][2] += by;
  return mesh;
}

struct StackCase {
  std::string name;
  TriangleMesh mesh;
  bool proven;
  bool freeOfCrossings;  // the general check's verdict
};

TEST(RingStackCheckTests, ProvesLoftsOfRingsStarShapedAboutOneLineAndNothingElse) {
  const Ring square{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  // Points 0, 2, 4, 1, 3 of a regular pentagon: every edge has the centre on its left, but the
  // ring winds twice around it and its edges cross.
  Ring pentagram;
  for (int k = 0; k < 5; ++k) {
    const double angle = std::numbers::pi * (0.5 + 0.8 * k);
    pentagram.push_back({10 * std::cos(angle), 10 * std::sin(angle)});
  }
  const std::vector<StackCase> cases{
      {"Foot", footMesh(), true, true},
      {"FootMovedFarAway", moved(footMesh(), 1e6 + 0.3, -2e5 - 0.7, 7.1), true, true},
      {"StarAndItsShrunkCopy", stackMesh({starRing(), scaled(starRing(), 0.5)}, {0, 3}, starCap()), true, true},
      {"Dart", stackMesh({dart, dart}, {0, 1}, {{0, 1, 3}, {1, 2, 3}}), true, true},
      // The diagonals of the side faces all pass through the axis half-way up.
      {"SquareJoinedAQuarterTurnRound", stackMesh({square, turned(square, 1)}, {0, 10}, fan(4)), false, false},
      {"PentagramAndItsShrunkCopy", stackMesh({pentagram, scaled(pentagram, 0.5)}, {0, 2}, fan(5)), false, false},
      // Split along the wrong diagonal, the dart's caps fold one triangle over the other.
      {"DartWithFoldedCaps", stackMesh({dart, dart}, {0, 1}, {{0, 1, 2}, {0, 2, 3}}), false, false},
      {"TwoRingsAtOneHeight", stackMesh({square, scaled(square, 0.5), square}, {0, 5, 5}, fan(4)), false, false},
      {"RingNotLevel", withPointRaised(footMesh(), 3, 1e-9), false, true},
      {"FootOnItsSide", onItsSide(footMesh()), false, true},
      {"Box", boxMesh({0, 0, 0}, {1, 2, 3}), false, true},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testing::isClosedManifold(c.mesh));
    EXPECT_EQ(RingStackCheck::provesFreeOfCrossings(c.mesh), c.proven);
    EXPECT_EQ(InexactBooleanPass::isFreeOfCrossings(c.mesh), c.freeOfCrossings);
  }
}

// A layer of contours: the outer one counter-clockwise, then its holes clockwise.
using Layer = std::vector<Ring>;

// Layers stitched contour by contour as the sections are stitched, closed by `cap` (counter-
// clockwise triangles of a layer's point indices, contours one after the other).
TriangleMesh layeredMesh(const std::vector<Layer>& layers, const std::vector<double>& heights,
                         const std::vector<CapTriangle>& cap) {
  TriangleMesh mesh;
  std::uint32_t f = 0;
  for (const Ring& contour : layers.front()) f += static_cast<std::uint32_t>(contour.size());
  for (std::size_t s = 0; s < layers.size(); ++s) {
    for (const Ring& contour : layers[s]) {
      for (const auto& p : contour) mesh.vertices.push_back({p[0], p[1], heights[s]});
    }
  }
  std::uint32_t start = 0;
  for (const Ring& contour : layers.front()) {
    const auto n = static_cast<std::uint32_t>(contour.size());
    for (std::uint32_t s = 0; s + 1 < layers.size(); ++s) {
      const std::uint32_t a = s * f + start;
      const std::uint32_t b = a + f;
      for (std::uint32_t p = 0; p < n; ++p) {
        const std::uint32_t q = (p + 1) % n;
        mesh.triangles.push_back({a + p, a + q, b + q});
        mesh.triangles.push_back({a + p, b + q, b + p});
      }
    }
    start += n;
  }
  const auto top = static_cast<std::uint32_t>((layers.size() - 1) * f);
  for (const CapTriangle& t : cap) {
    mesh.triangles.push_back({t[0], t[2], t[1]});
    mesh.triangles.push_back({top + t[0], top + t[1], top + t[2]});
  }
  return mesh;
}

// The ring run the other way from its first point.
Ring clockwise(const Ring& ring) {
  Ring result;
  for (std::size_t p = 0; p < ring.size(); ++p) result.push_back(ring[(ring.size() - p) % ring.size()]);
  return result;
}

Ring shifted(const Ring& ring, double x, double y) {
  Ring result;
  for (const auto& p : ring) result.push_back({p[0] + x, p[1] + y});
  return result;
}

// The band between an outer ring and a hole of as many points, point k of the hole facing point k
// of the outer ring (both listed counter-clockwise; the hole is stored the other way round, from
// index m on).
std::vector<CapTriangle> bandCap(std::uint32_t m) {
  const auto hole = [m](std::uint32_t k) { return m + (m - k % m) % m; };
  std::vector<CapTriangle> cap;
  for (std::uint32_t k = 0; k < m; ++k) {
    const std::uint32_t next = (k + 1) % m;
    cap.push_back({k, next, hole(next)});
    cap.push_back({k, hole(next), hole(k)});
  }
  return cap;
}

// A cog of 12 teeth with radial flanks around a round bore, as a gear's section is drawn: the
// flanks lie on lines through the centre, so no vertical line lies strictly inside the outline.
// Its cap: each tooth split in two, the band between the root circle and the bore.
struct Cog {
  Layer layer;
  std::vector<CapTriangle> cap;
};

Cog cog(double bore) {
  Ring outline;
  Ring root;
  for (int k = 0; k < 24; k += 2) {
    const double from = std::numbers::pi * k / 12;
    const double to = std::numbers::pi * (k + 1) / 12;
    for (const auto& [radius, angle] : {std::pair{8.0, from}, {10.0, from}, {10.0, to}, {8.0, to}}) {
      outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
  }
  Ring hole;
  for (int k = 0; k < 24; ++k) {
    const double angle = std::numbers::pi * k / 12;
    hole.push_back({bore * std::cos(angle), bore * std::sin(angle)});
  }
  Cog result{{outline, clockwise(hole)}, {}};
  // Root point k of the band (angle kπ/12) is outline point 2k or 2k + 1, bore point k stored at
  // 48 + (24 - k) % 24.
    for (std::uint32_t t = 0; t < 12; ++t) {
    const std::uint32_t p = 4 * t;
    result.cap.push_back({p, p + 1, p + 2});
    result.cap.push_back({p, p + 2, p + 3});
  }
  const auto rootPoint = [](std::uint32_t k) { return k % 2 == 0 ? 2 * k : 2 * k + 1; };
  const auto borePoint = [](std::uint32_t k) { return 48 + (24 - k % 24) % 24; };
  for (std::uint32_t k = 0; k < 24; ++k) {
    result.cap.push_back({rootPoint(k), rootPoint((k + 1) % 24), borePoint(k + 1)});
    result.cap.push_back({rootPoint(k), borePoint(k + 1), borePoint(k)});
  }
  return result;
}

// The first tooth's tip dented, its outer corner ahead drawn in to the tooth's middle: the tooth
// is a dart, split from that corner.
Cog dentedCog(double bore) {
  Cog dented = cog(bore);
  const double middle = std::numbers::pi / 24;
  dented.layer[0][2] = {8.5 * std::cos(middle), 8.5 * std::sin(middle)};
  return dented;
}

// The dart split along its other diagonal: one triangle turned over onto the other.
Cog withFoldedTooth(Cog folded) {
  folded.cap[0] = {0, 1, 3};
  folded.cap[1] = {1, 2, 3};
  return folded;
}

TEST(RingStackCheckTests, ProvesStacksOfContoursWithHolesKeptApartAndNothingElse) {
  const Ring outer = roundedSquare(41.5, 4);
  const Ring inset = roundedSquare(41.5 - 5.9, 4 - 2.95);
  const Ring hole = scaled(roundedSquare(41.5, 4), 0.25);
  const auto m = static_cast<std::uint32_t>(outer.size());
  const std::vector<double> chamfered{0, 0.8, 5};
  Ring poking = clockwise(hole);
  poking[3] = {30, poking[3][1]};
  const Cog bored = cog(3);
  const Cog dented = dentedCog(3);
  const std::vector<StackCase> cases{
      {"Cog", layeredMesh({bored.layer, bored.layer}, {0, 6}, bored.cap), true, true},
      {"CogOnTwoStoreys", layeredMesh({bored.layer, bored.layer, bored.layer}, {0, 2, 6}, bored.cap), true, true},
      {"ChamferedPlateWithHole",
       layeredMesh({{inset, clockwise(hole)}, {outer, clockwise(hole)}, {outer, clockwise(hole)}}, chamfered, bandCap(m)),
       true, true},
      {"TaperedHole",
       layeredMesh({{inset, clockwise(scaled(hole, 1.5))}, {outer, clockwise(hole)}}, {0, 4}, bandCap(m)), true, true},
      {"CogWithDentedTooth", layeredMesh({dented.layer, dented.layer}, {0, 6}, dented.cap), true, true},
      {"CogWithCapTriangleTurnedOver", layeredMesh({dented.layer, dented.layer}, {0, 6}, withFoldedTooth(dented).cap),
       false, false},
      {"HolePokingThroughTheOuterWallAtOneRing",
       layeredMesh({{inset, clockwise(hole)}, {outer, poking}, {outer, clockwise(hole)}}, chamfered, bandCap(m)), false,
       false},
      // Turned inside out: its caps fill the band outside the outer contour, without crossing.
      {"HoleWiderThanTheOuterContour",
       layeredMesh({{outer, clockwise(scaled(outer, 1.2))}, {outer, clockwise(scaled(outer, 1.2))}}, {0, 4},
                   bandCap(m)),
       false, true},
      {"HoleOutsideTheOuterContour",
       layeredMesh({{outer, clockwise(shifted(hole, 40, 0))}, {outer, clockwise(shifted(hole, 40, 0))}}, {0, 4},
                   bandCap(m)),
       false, false},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testing::isClosedManifold(c.mesh));
    EXPECT_EQ(RingStackCheck::provesFreeOfCrossings(c.mesh), c.proven);
    EXPECT_EQ(InexactBooleanPass::isFreeOfCrossings(c.mesh), c.freeOfCrossings);
  }
}

}  // namespace ringStackCheckTests
}  // namespace zelto::meshlib
