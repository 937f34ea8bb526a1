// Edge treatments, section corners, walls and floors read from kernel-built parts.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ZeltoExport/Drawings/PartMeasures.hpp"
#include "ZeltoExport/Support/DrawingFixtures.hpp"
#include "ZeltoGeometry/Tessellation.hpp"

namespace zelto {
namespace partMeasuresTests {

using Kind = PartMeasures::EdgeTreatment::Kind;
using Treatment = std::optional<PartMeasures::EdgeTreatment>;
using testing::sidePrism;

// Rounded figures come out as multiples of 0.05 or 0.1 computed in doubles.
constexpr double rounding = 1e-9;

PartMeasures measured(const Solid& part, double cutHeight) {
  return PartMeasures::measure(part.toMesh(), part.section(cutHeight).contours, cutHeight);
}

void expectTreatment(const Treatment& actual, const Treatment& expected, const char* name) {
  ASSERT_EQ(actual.has_value(), expected.has_value()) << name;
  if (expected) {
    EXPECT_EQ(actual->kind, expected->kind) << name;
    EXPECT_NEAR(actual->inset, expected->inset, rounding) << name;
    EXPECT_NEAR(actual->height, expected->height, rounding) << name;
    EXPECT_EQ(actual->atBottom, expected->atBottom) << name;
  }
}

Solid block() { return Solid::box(40, 30, 20); }

TEST(PartMeasuresTests, EdgeTreatmentsOfTheRightFace) {
  const struct {
    const char* name;
    Solid part;
    double cutHeight;
    Treatment bottom;
    Treatment top;
  } cases[] = {
      {"plain block", block(), 10, std::nullopt, std::nullopt},
      {"bottom chamfer 2 × 2",
       block().chamfering(SolidFace::bottom, 2),
       10,
       {{Kind::chamfer, 2, 2, true}},
       std::nullopt},
      {"bevel 2 high, 1 deep",
       sidePrism({{-20, 0}, {19, 0}, {20, 2}, {20, 20}, {-20, 20}}, 30),
       10,
       {{Kind::chamfer, 1, 2, true}},
       std::nullopt},
      // The bisection stops where the face comes within 0.002 of full width, about 2.89 down on a
      // true quarter circle; 160 segments keep the first facet close enough to it.
      {"top fillet of radius 3",
       block().filleting(SolidFace::top, 3, Tessellation::segments(160)),
       10,
       std::nullopt,
       {{Kind::fillet, 2.9, 2.9, false}}},
      {"bevel higher than 20", sidePrism({{-20, 0}, {10, 0}, {20, 22}, {20, 60}, {-20, 60}}, 30), 40, std::nullopt,
       std::nullopt},
      {"bevel higher than half the part", sidePrism({{-20, 0}, {14, 0}, {20, 6}, {20, 10}, {-20, 10}}, 30), 8,
       std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const PartMeasures measures = measured(c.part, c.cutHeight);
    expectTreatment(measures.bottomEdge, c.bottom, c.name);
    expectTreatment(measures.topEdge, c.top, c.name);
  }
}

TEST(PartMeasuresTests, APlainBlockIsNoContainer) {
  const PartMeasures measures = measured(block(), 10);
  EXPECT_FALSE(measures.isContainer);
  EXPECT_EQ(measures.lineY, 0);
  EXPECT_TRUE(measures.spansX.empty());
  EXPECT_FALSE(measures.floor.has_value());
  EXPECT_FALSE(measures.outerCorner.has_value());
}

Profile2D::Contour reversed(Profile2D::Contour contour) {
  std::reverse(contour.begin(), contour.end());
  return contour;
}

TEST(PartMeasuresTests, CornersOfTheSection) {
  const Tessellation fine = Tessellation::standard;
  const Profile2D rounded = Profile2D::roundedRectangle(40, 30, 4, fine);
  const Profile2D::Contour chamfered = {{-20, -15}, {20, -15}, {20, 13}, {18, 15}, {-20, 15}};
  const Profile2D::Contour cavity = Profile2D::roundedRectangle(36, 26, 2, fine).contours.front();
  const struct {
    const char* name;
    std::vector<Profile2D::Contour> contours;
    std::optional<double> outer;
    std::optional<double> inner;
  } cases[] = {
      {"square corner", block().section(10).contours, std::nullopt, std::nullopt},
      {"rounded with radius 4", Solid::extrude(rounded, 20).section(10).contours, 4, std::nullopt},
      {"chamfered by 2", {chamfered}, 2, std::nullopt},
      {"a cavity rounded with radius 2", {rounded.contours.front(), reversed(cavity)}, 4, 2},
  };
  for (const auto& c : cases) {
    const PartMeasures measures = PartMeasures::measure(block().toMesh(), c.contours, 10);
    ASSERT_EQ(measures.outerCorner.has_value(), c.outer.has_value()) << c.name;
    if (c.outer) {
      EXPECT_NEAR(measures.outerCorner->radius, *c.outer, rounding) << c.name;
      EXPECT_NEAR(measures.outerCorner->corner.x, 20, 1e-5) << c.name;
      EXPECT_NEAR(measures.outerCorner->corner.y, 15, 1e-5) << c.name;
    }
    ASSERT_EQ(measures.innerCorner.has_value(), c.inner.has_value()) << c.name;
    if (c.inner) {
      EXPECT_NEAR(measures.innerCorner->radius, *c.inner, rounding) << c.name;
    }
  }
}

// A 40 × 30 × 20 box with a cavity from z = 2 up through the top, walls `left`, `right` along x
// and the same along y.
Solid openBox(double left, double right) {
  const Solid cavity =
      Solid::box(40 - left - right, 30 - left - right, 20).translated((left - right) / 2, (left - right) / 2, 2);
  return block().subtracting(cavity);
}

TEST(PartMeasuresTests, ContainersWallsDividersAndFloors) {
  const Solid open = openBox(2, 2);
  const struct {
    const char* name;
    Solid part;
    bool isContainer;
    std::optional<double> floor;
    std::vector<double> walls;
    std::vector<double> dividers;
  } cases[] = {
      {"open box", block().shelling(2, {SolidFace::top}), true, 2, {2}, {}},
      {"closed hollow box", block().shelling(2, {}), false, std::nullopt, {}, {}},
      {"stepped floor", open.union_(Solid::box(13, 25, 3).translated(-11.5, 0, 1)), true, std::nullopt, {2}, {}},
      {"raised floor",
       block().subtracting({Solid::box(36, 26, 20).translated(0, 0, 5), Solid::box(36, 26, 4).translated(0, 0, -1)}),
       true,
       std::nullopt,
       {2},
       {}},
      {"walls of 1.24 and 1.26", openBox(1.24, 1.26), true, 2, {1.2, 1.3}, {}},
      {"walls of 1.21 and 1.24", openBox(1.21, 1.24), true, 2, {1.2}, {}},
      {"a divider of 1.6", Solid::union_({open, Solid::box(1.6, 26, 18).translated(0, 0, 2)}), true, 2, {2}, {1.6}},
  };
  for (const auto& c : cases) {
    const PartMeasures measures = measured(c.part, 10);
    EXPECT_EQ(measures.isContainer, c.isContainer) << c.name;
    ASSERT_EQ(measures.floor.has_value(), c.floor.has_value()) << c.name;
    if (c.floor) {
      // Float vertices: the floor's faces are a few 1e-7 mm off.
      EXPECT_NEAR(*measures.floor, *c.floor, 1e-5) << c.name;
    }
    EXPECT_EQ(measures.wallThicknesses().size(), c.walls.size()) << c.name;
    for (std::size_t i = 0; i < std::min(c.walls.size(), measures.wallThicknesses().size()); ++i) {
      EXPECT_NEAR(measures.wallThicknesses()[i], c.walls[i], rounding) << c.name;
    }
    EXPECT_EQ(measures.dividerThicknesses().size(), c.dividers.size()) << c.name;
    for (std::size_t i = 0; i < std::min(c.dividers.size(), measures.dividerThicknesses().size()); ++i) {
      EXPECT_NEAR(measures.dividerThicknesses()[i], c.dividers[i], rounding) << c.name;
    }
    if (!c.isContainer) {
      EXPECT_EQ(measures.lineY, 0) << c.name;
      EXPECT_TRUE(measures.spansX.empty()) << c.name;
    }
  }
}

TEST(PartMeasuresTests, ProbesRunAlongEachAxis) {
  const Mesh mesh = block().toMesh();
  std::vector<PartMeasures::Triangle> triangles;
  for (const auto& [i, j, k] : mesh.triangles) {
    const auto at = [&](std::uint32_t n) {
      return SpacePoint{mesh.vertices[n][0], mesh.vertices[n][1], mesh.vertices[n][2]};
    };
    triangles.push_back({at(i), at(j), at(k)});
  }
  using Axis = FunctionalDimension::Axis;
  const struct {
    Axis axis;
    PlanePoint point;
    std::vector<PartMeasures::Span> spans;
  } cases[] = {
      {Axis::x, {1.3, 7.1}, {{-20, 20}}},  // through (y, z)
      {Axis::y, {1.3, 7.1}, {{-15, 15}}},  // through (x, z)
      {Axis::z, {1.3, 7.1}, {{0, 20}}},    // through (x, y)
      {Axis::z, {31, 0}, {}},              // beside the part
  };
  for (const auto& c : cases) {
    const std::vector<PartMeasures::Span> spans = PartMeasures::materialSpans(c.axis, triangles, c.point);
    ASSERT_EQ(spans.size(), c.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
      // Barycentric blends of the corners: exact up to rounding.
      EXPECT_NEAR(spans[i].start, c.spans[i].start, 1e-12);
      EXPECT_NEAR(spans[i].end, c.spans[i].end, 1e-12);
    }
  }
}

TEST(PartMeasuresTests, BrokenMeshesMeasureWithoutFault) {
  EXPECT_EQ(PartMeasures::measure(Mesh{}, {}, 0), PartMeasures{});
  const Mesh box = openBox(2, 2).toMesh();
  for (const float bad : {NAN, INFINITY, 1e30f}) {
    Mesh mesh = box;
    mesh.vertices[0] = {bad, bad, bad};
    mesh.triangles.push_back({0, 1, 99999});
    for (const double cut : {10.0, std::nan("")}) {
      const PartMeasures measures = PartMeasures::measure(mesh, {{{0, 0}, {1, 0}, {0, 1}}}, cut);
      for (const auto& span : measures.spansX) {
        EXPECT_TRUE(std::isfinite(span.start) && std::isfinite(span.end));
      }
    }
  }
}

}  // namespace partMeasuresTests
}  // namespace zelto
