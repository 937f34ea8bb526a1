#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoGeometry/Support/SolidChecks.hpp"

namespace zelto {
namespace solidFeaturesTests {

using testing::expectBounds;
using testing::expectClosedSolid;
using testing::polygonArea;
using testing::refusalOf;

// Every circle of these tests has 32 segments, so that volumes have closed forms.
const Tessellation thirtyTwo = Tessellation::segments(32);

// A 40 × 30 × 10 block away from the origin: tools must be placed from the bounding box.
constexpr double blockX = 40, blockY = 30, blockZ = 10;
constexpr double baseX = 5, baseY = -3, baseZ = 2;  // centre in x and y, bottom in z
constexpr double topZ = baseZ + blockZ;
constexpr double blockVolume = blockX * blockY * blockZ;

Solid block() { return Solid::box(blockX, blockY, blockZ).translated(baseX, baseY, baseZ); }

void expectBlockBounds(const Solid& solid) {
  expectBounds(solid, {baseX - blockX / 2, baseY - blockY / 2, baseZ}, {baseX + blockX / 2, baseY + blockY / 2, topZ},
               1e-6);
}

// The volume of `solid` inside a small box centred on `centre`: 0 where material was removed, the
// probe's own volume where it is left.
double materialAround(const Solid& solid, Vector3D centre, double size = 0.2) {
  return solid.intersection(Solid::box(size, size, size).translated(centre.x, centre.y, centre.z - size / 2))
      .volume()
      .value;
}

constexpr double probeVolume = 0.2 * 0.2 * 0.2;

// A frustum between two regular polygons of the same count.
double frustumVolume(double n, double bottomRadius, double topRadius, double height) {
  const double a = polygonArea(n, bottomRadius);
  const double b = polygonArea(n, topRadius);
  return height / 3.0 * (a + b + std::sqrt(a * b));
}

TEST(SolidFeatures, EveryFeatureRefusesAnEmptySolid) {
  const Solid empty = Solid::empty();
  const std::vector<std::function<void()>> operations{
      [&] {
        empty.drillingThroughHole({0, 0}, 3, thirtyTwo);
      },
      [&] {
        empty.drillingBlindHole({0, 0}, 3, 2, SolidFace::top, thirtyTwo);
      },
      [&] {
        empty.drillingCountersunkHole({0, 0}, 3, 6, 90, thirtyTwo);
      },
      [&] {
        empty.drillingCounterboredHole({0, 0}, 3, 6, 2, thirtyTwo);
      },
      [&] {
        empty.tappingThread({0, 0}, MetricSize::m3, std::nullopt, 0, thirtyTwo);
      },
      [&] {
        empty.cuttingGroove({0, 0}, {5, 0}, 2, 1);
      },
      [&] {
        empty.cuttingTSlot({0, 0}, {5, 0}, 2, 1, 4, 1);
      },
      [&] {
        empty.addingDovetail(DovetailKind::slot, {0, 0}, {5, 0}, 2, 1, 60);
      },
      [&] {
        empty.addingDovetail(DovetailKind::rail, {0, 0}, {5, 0}, 2, 1, 60);
      },
      [&] {
        empty.cuttingSlot({0, 0}, 6, 2, 0, thirtyTwo);
      },
      [&] { empty.cuttingNotch(SolidEdge::front, 0, 2, 1, std::nullopt); },
  };
  for (std::size_t i = 0; i < operations.size(); ++i) {
    EXPECT_EQ(refusalOf(operations[i]), "solid: le solide est vide.") << "operation " << i;
  }
}

TEST(SolidFeatures, RefusalsNameTheFirstBadParameter) {
  const Solid part = block();
  struct Case {
    const char* what;
    std::function<void()> operation;
    std::string refusal;
  };
  const std::vector<Case> cases{
      {"hole diameter",
       [&] {
         part.drillingThroughHole({0, 0}, 0, thirtyTwo);
       },
       "diameter: doit être strictement positif (reçu 0.0 mm)."},
      {"hole position",
       [&] {
         part.drillingThroughHole({NAN, 0}, 3, thirtyTwo);
       },
       "at.x: doit être fini (reçu nan mm)."},
      {"blind depth = thickness",
       [&] {
         part.drillingBlindHole({0, 0}, 3, blockZ, SolidFace::top, thirtyTwo);
       },
       "depth: atteint ou dépasse l'épaisseur : utiliser un trou traversant."},
      {"countersink head = diameter",
       [&] {
         part.drillingCountersunkHole({0, 0}, 5, 5, 90, thirtyTwo);
       },
       "diameter: doit être inférieur à « headDiameter » (5.0 mm ≥ 5.0 mm)."},
      {"countersink angle 0",
       [&] {
         part.drillingCountersunkHole({0, 0}, 3, 6, 0, thirtyTwo);
       },
       "countersinkAngle: doit être compris entre 0 et 180° exclus."},
      {"countersink angle 180",
       [&] {
         part.drillingCountersunkHole({0, 0}, 3, 6, 180, thirtyTwo);
       },
       "countersinkAngle: doit être compris entre 0 et 180° exclus."},
      // At 90° the sink is half the difference of the diameters: 10 mm, the whole thickness.
      {"sink depth = thickness",
       [&] {
         part.drillingCountersunkHole({0, 0}, 3, 23, 90, thirtyTwo);
       },
       "headDiameter: la fraisure traverse la pièce."},
      {"countersink negative diameter",
       [&] {
         part.drillingCountersunkHole({0, 0}, -1, 6, 90, thirtyTwo);
       },
       "diameter: doit être strictement positif (reçu -1.0 mm)."},
      {"counterbore head = diameter",
       [&] {
         part.drillingCounterboredHole({0, 0}, 4, 4, 2, thirtyTwo);
       },
       "diameter: doit être inférieur à « headDiameter » (4.0 mm ≥ 4.0 mm)."},
      {"counterbore depth = thickness",
       [&] {
         part.drillingCounterboredHole({0, 0}, 3, 6, blockZ, thirtyTwo);
       },
       "headDepth: le lamage traverse la pièce."},
      {"tap clearance",
       [&] {
         part.tappingThread({0, 0}, MetricSize::m3, std::nullopt, -0.1, thirtyTwo);
       },
       "clearance: doit être positif ou nul (reçu -0.1 mm)."},
      {"tap depth = thickness",
       [&] {
         part.tappingThread({0, 0}, MetricSize::m3, blockZ, 0, thirtyTwo);
       },
       "depth: atteint ou dépasse l'épaisseur : laisser nil pour traverser."},
      {"groove ends coincide",
       [&] {
         part.cuttingGroove({1, 1}, {1, 1 + 1e-10}, 2, 1);
       },
       "to: les deux extrémités sont confondues."},
      {"T-slot neck = slot",
       [&] {
         part.cuttingTSlot({0, 0}, {5, 0}, 4, 1, 4, 1);
       },
       "neckWidth: doit être inférieur à « slotWidth » (4.0 mm ≥ 4.0 mm)."},
      {"T-slot as deep as the part",
       [&] {
         part.cuttingTSlot({0, 0}, {5, 0}, 2, 4, 4, 6);
       },
       "slotDepth: la rainure traverse la pièce."},
      {"T-slot ends coincide",
       [&] {
         part.cuttingTSlot({0, 0}, {0, 0}, 2, 1, 4, 1);
       },
       "to: les deux extrémités sont confondues."},
      {"dovetail angle 10",
       [&] {
         part.addingDovetail(DovetailKind::slot, {0, 0}, {5, 0}, 2, 1, 10);
       },
       "angle: doit être compris entre 10° et 90° exclus."},
      {"dovetail angle 90",
       [&] {
         part.addingDovetail(DovetailKind::rail, {0, 0}, {5, 0}, 2, 1, 90);
       },
       "angle: doit être compris entre 10° et 90° exclus."},
      {"dovetail slot as high as the part",
       [&] {
         part.addingDovetail(DovetailKind::slot, {0, 0}, {5, 0}, 2, blockZ, 60);
       },
       "height: la rainure traverse la pièce."},
      {"dovetail ends coincide",
       [&] {
         part.addingDovetail(DovetailKind::rail, {2, 2}, {2, 2}, 2, 1, 60);
       },
       "to: les deux extrémités sont confondues."},
      {"slot shorter than wide",
       [&] {
         part.cuttingSlot({0, 0}, 2, 3, 0, thirtyTwo);
       },
       "length: doit être au moins égale à la largeur."},
      {"notch height", [&] { part.cuttingNotch(SolidEdge::left, 0, 2, 1, 0.0); },
       "height: doit être strictement positif (reçu 0.0 mm)."},
      {"notch offset", [&] { part.cuttingNotch(SolidEdge::left, INFINITY, 2, 1, std::nullopt); },
       "offset: doit être fini (reçu inf mm)."},
  };
  for (const Case& c : cases) EXPECT_EQ(refusalOf(c.operation), c.refusal) << c.what;
}

TEST(SolidFeatures, HolesRemoveTheirPolygonalVolume) {
  const double r = 2.0, head = 4.0, n = 32;
  const double hole = polygonArea(n, r);
  const double headArea = polygonArea(n, head);
  const double sink = head - r;  // 90°: half the difference of the diameters
  struct Case {
    const char* what;
    std::function<Solid(const Solid&)> make;
    double removed;
    std::int32_t genus;
  };
  const std::vector<Case> cases{
      {"through",
       [&](const Solid& s) {
         return s.drillingThroughHole({1, 2}, 2 * r, thirtyTwo);
       },
       hole * blockZ, 1},
      {"blind from the top",
       [&](const Solid& s) {
         return s.drillingBlindHole({1, 2}, 2 * r, 4, SolidFace::top, thirtyTwo);
       },
       hole * 4, 0},
      {"blind from the bottom",
       [&](const Solid& s) {
         return s.drillingBlindHole({1, 2}, 2 * r, 4, SolidFace::bottom, thirtyTwo);
       },
       hole * 4, 0},
      {"countersunk",
       [&](const Solid& s) {
         return s.drillingCountersunkHole({1, 2}, 2 * r, 2 * head, 90, thirtyTwo);
       },
       hole * (blockZ - sink) + frustumVolume(n, r, head, sink), 1},
      {"counterbored",
       [&](const Solid& s) {
         return s.drillingCounterboredHole({1, 2}, 2 * r, 2 * head, 3, thirtyTwo);
       },
       hole * (blockZ - 3) + headArea * 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Solid result = c.make(block());
    expectClosedSolid(result);
    testing::expectVolume(result, blockVolume - c.removed, 1e-9);
    EXPECT_EQ(result.genus(), c.genus);
    expectBlockBounds(result);
  }
}

TEST(SolidFeatures, HolesAreWhereTheyWereAsked) {
  const Solid part = block();
  // Hole axis at (1, 2): its material is gone at every drilled height and left elsewhere.
  const Solid fromTop = part.drillingBlindHole({1, 2}, 4, 4, SolidFace::top, thirtyTwo);
  EXPECT_EQ(materialAround(fromTop, {1, 2, topZ - 3.8}), 0.0);
  EXPECT_NEAR(materialAround(fromTop, {1, 2, topZ - 4.2}), probeVolume, 1e-12);
  const Solid fromBottom = part.drillingBlindHole({1, 2}, 4, 4, SolidFace::bottom, thirtyTwo);
  EXPECT_EQ(materialAround(fromBottom, {1, 2, baseZ + 3.8}), 0.0);
  EXPECT_NEAR(materialAround(fromBottom, {1, 2, baseZ + 4.2}), probeVolume, 1e-12);

  // A 90° countersink of head 8 over a 4 mm hole is 2 mm deep:
  // 3.4 mm off the axis there is material 1.6 mm down (the cone's radius there is 2.4) and none
  // 0.4 mm down (radius 3.6).
  const Solid sunk = part.drillingCountersunkHole({1, 2}, 4, 8, 90, Tessellation::fine);
  EXPECT_EQ(materialAround(sunk, {4.4, 2, topZ - 0.4}, 0.1), 0.0);
  EXPECT_NEAR(materialAround(sunk, {4.4, 2, topZ - 1.6}, 0.1), 0.001, 1e-12);
}

TEST(SolidFeatures, TappedHoleRemovesTheThreadSection) {
  const double pitch = ReferenceTables::coarsePitch(MetricSize::m4).value;
  const double major = nominalDiameter(MetricSize::m4).value / 2;
  // The basic profile's root lies 5/8 of the fundamental triangle's height H = √3/2 p below the crest.
  const double minor = major - 5.0 / 8.0 * std::sqrt(3.0) / 2.0 * pitch;
  struct Case {
    const char* what;
    std::optional<Millimeters> depth;
    double clearance;
    double height;
    std::int32_t genus;
  };
  const std::vector<Case> cases{
      {"through", std::nullopt, 0.0, blockZ, 1},
      {"blind", Millimeters(6), 0.0, 6, 0},
      {"through with clearance", std::nullopt, 0.2, blockZ, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Draft chords stray at most 0.05 mm inside the circles they approximate.
    const Solid result = block().tappingThread({-3, 4}, MetricSize::m4, c.depth, c.clearance, Tessellation::draft);
    expectClosedSolid(result);
    EXPECT_EQ(result.genus(), c.genus);
    const double removed = blockVolume - result.volume().value;
    const double inner = minor + c.clearance, outer = major + c.clearance;
    EXPECT_GT(removed, std::numbers::pi * inner * inner * c.height);
    EXPECT_LT(removed, std::numbers::pi * outer * outer * c.height);
    // Cut out to the root everywhere, never beyond the crest.
    const double z = topZ - c.height / 2;
    EXPECT_EQ(materialAround(result, {-3 + inner - 0.15, 4, z}, 0.1), 0.0);
    EXPECT_NEAR(materialAround(result, {-3 + outer + 0.1, 4, z}, 0.1), 0.001, 1e-12);
  }
}

TEST(SolidFeatures, GroovesAndTSlotsRemoveTheirBoxes) {
  const double length = std::hypot(12.0, 9.0);
  struct Case {
    const char* what;
    std::function<Solid(const Solid&)> make;
    double removed;
  };
  const std::vector<Case> cases{
      {"groove",
       [](const Solid& s) {
         return s.cuttingGroove({-4, -5}, {8, 4}, 2, 3);
       },
       length * 2 * 3},
      {"T-slot",
       [](const Solid& s) {
         return s.cuttingTSlot({-4, -5}, {8, 4}, 2, 3, 5, 2);
       },
       length * (2 * 3 + 5 * 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Solid result = c.make(block());
    expectClosedSolid(result);
    testing::expectVolume(result, blockVolume - c.removed, 1e-9);
    expectBlockBounds(result);
    // The cut runs along the segment and ends square at its ends.
    EXPECT_EQ(materialAround(result, {2, -0.5, topZ - 1}), 0.0);
    EXPECT_NEAR(materialAround(result, {-4 - 0.8 * 0.6, -5 - 0.6 * 0.6, topZ - 1}), probeVolume, 1e-9);
  }
  // Under the neck the T-slot widens: 2 mm beside its axis there is material 1 mm down, none 4 mm down.
  const Solid tSlot = block().cuttingTSlot({-10, 0}, {10, 0}, 2, 3, 5, 2);
  EXPECT_NEAR(materialAround(tSlot, {0, 2, topZ - 1}), probeVolume, 1e-9);
  EXPECT_EQ(materialAround(tSlot, {0, 2, topZ - 4}), 0.0);
}

TEST(SolidFeatures, GrooveDeeperThanThePartCutsItInTwo) {
  const Solid halves = block().cuttingGroove({baseX - 30, 0}, {baseX + 30, 0}, 2, blockZ + 5);
  expectClosedSolid(halves);
  testing::expectVolume(halves, blockVolume - blockX * 2 * blockZ, 1e-9);
  EXPECT_EQ(halves.section(baseZ + blockZ / 2).contours.size(), 2u);
}

TEST(SolidFeatures, DovetailWidensByTheFlankAngle) {
  const double narrow = 4, height = 3, length = 20;
  const double wide = narrow + 2 * height;  // 45°
  const double trapezoid = (narrow + wide) / 2 * height * length;
  const Solid railed = block().addingDovetail(DovetailKind::rail, {-5, 0}, {15, 0}, narrow, height, 45);
  expectClosedSolid(railed);
  testing::expectVolume(railed, blockVolume + trapezoid, 1e-9);
  expectBounds(railed, {baseX - blockX / 2, baseY - blockY / 2, baseZ},
               {baseX + blockX / 2, baseY + blockY / 2, topZ + height}, 1e-6);
  // Narrow at its foot, wide at its head.
  const auto head = railed.section(topZ + height - 0.001).bounds();
  const auto foot = railed.section(topZ + 0.001).bounds();
  ASSERT_TRUE(head && foot);
  EXPECT_NEAR(head->max.y.value - head->min.y.value, wide, 0.01);
  EXPECT_NEAR(head->max.x.value - head->min.x.value, length, 1e-6);

  const Solid slotted = block().addingDovetail(DovetailKind::slot, {-5, 0}, {15, 0}, narrow, height, 45);
  expectClosedSolid(slotted);
  testing::expectVolume(slotted, blockVolume - trapezoid, 1e-9);
  // Wide at the bottom of the groove, narrow at its mouth.
  EXPECT_EQ(materialAround(slotted, {5, 4.5, topZ - 2.8}, 0.1), 0.0);
  EXPECT_NEAR(materialAround(slotted, {5, 4.5, topZ - 0.2}, 0.1), 0.001, 1e-12);
}

// The extent of the contour of `profile` that passes nearest to `point`, found by its bounds.
std::optional<Profile2D::Bounds> contourAround(const Profile2D& profile, Point2D point) {
  for (const Profile2D::Contour& contour : profile.contours) {
    const auto bounds = Profile2D(contour).bounds();
    if (bounds && bounds->min.x.value < point.x.value && point.x.value < bounds->max.x.value &&
        bounds->min.y.value < point.y.value && point.y.value < bounds->max.y.value &&
        bounds->max.x.value - bounds->min.x.value < blockX) {
      return bounds;
    }
  }
  return std::nullopt;
}

TEST(SolidFeatures, RailFitsTheSlotOfTheSameParameters) {
  const double narrow = 5, height = 4, angle = 60;
  const Solid slotted = block().addingDovetail(DovetailKind::slot, {-10, 2}, {10, 2}, narrow, height, angle);
  const Solid railed = block().addingDovetail(DovetailKind::rail, {-10, 2}, {10, 2}, narrow, height, angle);
  expectClosedSolid(slotted);
  expectClosedSolid(railed);
  EXPECT_NEAR(blockVolume - slotted.volume().value, railed.volume().value - blockVolume, 1e-6);
  // Turned upside down, the rail is the slot: the groove `d` below the top is as wide and as
  // long as the rail `d` above its foot.
  for (const double d : {0.3, 2.0, 3.7}) {
    SCOPED_TRACE(d);
    const auto groove = contourAround(slotted.section(topZ - d), {0, 2});
    const auto tongue = contourAround(railed.section(topZ + d), {0, 2});
    ASSERT_TRUE(groove && tongue);
    EXPECT_NEAR(groove->max.y.value - groove->min.y.value, tongue->max.y.value - tongue->min.y.value, 1e-9);
    EXPECT_NEAR(groove->max.y.value - groove->min.y.value, narrow + 2 * d / std::tan(angle * std::numbers::pi / 180),
                1e-9);
    EXPECT_NEAR(groove->min.x.value, tongue->min.x.value, 1e-9);
    EXPECT_NEAR(groove->max.x.value, tongue->max.x.value, 1e-9);
  }
}

TEST(SolidFeatures, RoundedSlotRunsThroughAtItsAngle) {
  const double length = 12, width = 4;
  const Solid result = block().cuttingSlot({2, -1}, length, width, 90, Tessellation::fine);
  expectClosedSolid(result);
  EXPECT_EQ(result.genus(), 1);
  const double stadium = (length - width) * width + std::numbers::pi * width * width / 4;
  testing::expectVolume(result, blockVolume - stadium * blockZ, 2e-5);
  // Turned by 90°: the slot runs along y through (2, -1).
  EXPECT_EQ(materialAround(result, {2, -1 + 5.5, baseZ + 0.1}, 0.1), 0.0);
  EXPECT_NEAR(materialAround(result, {2 + 2.5, -1, baseZ + 0.1}, 0.1), 0.001, 1e-12);
}

TEST(SolidFeatures, NotchesCutIntoTheirSide) {
  const double width = 4, depth = 2;
  const double midX = baseX, midY = baseY;
  const double minX = baseX - blockX / 2, maxX = baseX + blockX / 2;
  const double minY = baseY - blockY / 2, maxY = baseY + blockY / 2;
  struct Case {
    SolidEdge edge;
    Vector3D inside;  // inside the notch, next to the side
    Vector3D beyond;  // just past the notch's inner face
  };
  const double offset = 3;
  const std::vector<Case> cases{
      {SolidEdge::front, {midX + offset, minY + 0.5, baseZ + 5}, {midX + offset, minY + depth + 0.5, baseZ + 5}},
      {SolidEdge::back, {midX + offset, maxY - 0.5, baseZ + 5}, {midX + offset, maxY - depth - 0.5, baseZ + 5}},
      {SolidEdge::left, {minX + 0.5, midY + offset, baseZ + 5}, {minX + depth + 0.5, midY + offset, baseZ + 5}},
      {SolidEdge::right, {maxX - 0.5, midY + offset, baseZ + 5}, {maxX - depth - 0.5, midY + offset, baseZ + 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.edge)));
    const Solid full = block().cuttingNotch(c.edge, offset, width, depth, std::nullopt);
    expectClosedSolid(full);
    testing::expectVolume(full, blockVolume - width * depth * blockZ, 1e-9);
    expectBlockBounds(full);
    EXPECT_EQ(materialAround(full, c.inside), 0.0);
    EXPECT_NEAR(materialAround(full, c.beyond), probeVolume, 1e-9);

    const Solid partial = block().cuttingNotch(c.edge, offset, width, depth, 3.0);
    testing::expectVolume(partial, blockVolume - width * depth * 3, 1e-9);
    EXPECT_NEAR(materialAround(partial, c.inside), probeVolume, 1e-9);
    EXPECT_EQ(materialAround(partial, {c.inside.x, c.inside.y, topZ - 1}), 0.0);

    const Solid deep = block().cuttingNotch(c.edge, offset, width, depth, blockZ + 4);
    testing::expectVolume(deep, blockVolume - width * depth * blockZ, 1e-9);
  }
}

}  // namespace solidFeaturesTests
}  // namespace zelto
