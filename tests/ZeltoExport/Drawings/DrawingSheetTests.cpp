// Composing a sheet: which bodies are drawn, the holes and the B-B plane it finds, its captions,
// the scale and arrangement it chooses and what it does when the kernel refuses a cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZeltoExport/Drawings/DrawingSheet.hpp"
#include "ZeltoExport/ExportError.hpp"
#include "ZeltoExport/Support/DrawingFixtures.hpp"
#include "ZeltoExport/Support/FixedAdvance.hpp"
#include "ZeltoGeometry/Solid.hpp"

namespace zelto {
namespace drawingSheetTests {

using TechnicalDrawing::Hole;
using TechnicalDrawing::Sheet;
using testing::boxAt;
using Kind = SheetView::Kind;
using Arrangement = SheetLayout::Arrangement;
using Axis = FunctionalDimension::Axis;

// Both meshes in one, as a plate of parts arrives.
Mesh joined(const Mesh& a, const Mesh& b) {
  Mesh mesh = a;
  const auto offset = static_cast<std::uint32_t>(a.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (const auto& t : b.triangles) {
    mesh.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  }
  return mesh;
}

FunctionalDimension widthDimension(double x0, double x1, double y, double z) {
  return FunctionalDimension({x0, y, z}, {x1, y, z}, Axis::x, {FunctionalDimension::View::front}, 1, false,
                             std::nullopt, false, false, false, std::nullopt, std::nullopt);
}

Sheet compose(const Mesh& mesh, const DrawingInfo& info = {}) {
  return Sheet(mesh, info, testing::fixedAdvance, "fr_FR");
}

TEST(DrawingSheetTests, ASecondBodyGetsItsOwnViewOnlyWithDimensionsOfItsOwn) {
  // The main part is the larger one, whatever the order of the mesh.
  const Mesh small = boxAt(60, 0, 10, 8, 6).toMesh();
  const Mesh large = boxAt(0, 0, 40, 30, 20).toMesh();
  const Mesh plate = joined(small, large);
  const struct {
    std::vector<FunctionalDimension> dimensions;
    bool hasPart2;
  } cases[] = {
      {{}, false},
      {{widthDimension(0, 40, 0, 20)}, false},  // on the main part only
      {{widthDimension(60, 70, 0, 6)}, true},
  };
  for (const auto& c : cases) {
    DrawingInfo info;
    info.dimensions = c.dimensions;
    const Sheet sheet = compose(plate, info);
    EXPECT_NEAR(sheet.box.size().x.value, 40, 1e-4);
    ASSERT_EQ(sheet.otherParts.size(), 1u);
    EXPECT_NEAR(sheet.otherParts[0].w, 10, 1e-4);
    EXPECT_NEAR(sheet.otherParts[0].d, 8, 1e-4);
    EXPECT_NEAR(sheet.otherParts[0].h, 6, 1e-4);
    EXPECT_EQ(sheet.views.contains(Kind::part2), c.hasPart2);
    EXPECT_EQ(sheet.part2Edges.has_value(), c.hasPart2);
    EXPECT_EQ(sheet.hasDeclaredDimensions, !c.dimensions.empty() && !c.hasPart2);
  }
}

TEST(DrawingSheetTests, ADeclaredOverallWidthIsDrawnOnce) {
  const Mesh part = boxAt(0, 0, 40, 30, 20).toMesh();
  DrawingInfo info;
  info.dimensions = {widthDimension(0, 40, 0, 20), widthDimension(0, 40.004, 0, 20)};
  const Sheet sheet = compose(part, info);
  int widths = 0;
  for (const ViewDimension& d : sheet.dimensions) {
    if (d.view == Kind::front && std::abs(std::abs(d.b.x - d.a.x) - 40) < 0.01) {
      ++widths;
      EXPECT_EQ(d.side, SheetSide::top);
      EXPECT_FALSE(d.isAnchored);  // the overall one stays
    }
  }
  EXPECT_EQ(widths, 1);
  // Width and height in the front view, depth in the top view.
  EXPECT_EQ(sheet.dimensions.size(), 3u);
  EXPECT_EQ(sheet.rows.size(), sheet.dimensions.size());
}

TEST(DrawingSheetTests, ADeclaredDiameterOfAFacetedPartBelongsToIt) {
  // A knob of 30 across drawn with 32 facets, turned so that x meets the middle of one: its box is
  // narrower than the declared diameter by the facets' sag, 0.07 on either side.
  const Mesh knob = Solid::cylinder(15, 16, Tessellation::segments(32)).rotated(0, 0, 180.0 / 32).toMesh();
  ASSERT_LT(knob.boundingBox()->max.x.value, 14.95);
  const struct {
    double half;
    bool shown;
  } cases[] = {{15, true}, {15.3, false}};
  for (const auto& c : cases) {
    DrawingInfo info;
    info.dimensions = {widthDimension(-c.half, c.half, 0, 8)};
    const Sheet sheet = compose(knob, info);
    EXPECT_EQ(sheet.hasDeclaredDimensions, c.shown) << c.half;
    const bool drawn = std::any_of(sheet.dimensions.begin(), sheet.dimensions.end(),
                                   [&](const ViewDimension& d) { return d.isAnchored; });
    EXPECT_EQ(drawn, c.shown) << c.half;
  }
}

// A regular polygon of `n` points on a circle of `diameter`, clockwise when asked.
Profile2D::Contour polygon(int n, double diameter, PlanePoint center, bool clockwise) {
  Profile2D::Contour points;
  for (int i = 0; i < n; ++i) {
    const double angle = (clockwise ? -2 : 2) * std::numbers::pi * i / n;
    points.push_back({center.x + diameter / 2 * std::cos(angle), center.y + diameter / 2 * std::sin(angle)});
  }
  return points;
}

TEST(DrawingSheetTests, RoundHolesAreFoundAmongClockwiseContours) {
  const Profile2D::Contour square = {{0, 0}, {0, 4}, {2, 4}, {4, 4}, {4, 0}, {2, 0}};  // clockwise, 6 points
  const struct {
    const char* name;
    std::vector<Profile2D::Contour> contours;
    std::vector<Hole> holes;
  } cases[] = {
      // A 32-gon holds 4.98 mm of circle area, which reads 5.0.
      {"circle", {polygon(32, 5, {10, 10}, true)}, {{5.0, {{10, 10}}}}},
      {"outline", {polygon(32, 5, {10, 10}, false)}, {}},
      {"square", {square}, {}},
      // 3√3/2 r² for r = 5: the circle of that area is 9.1 across.
      {"hexagon", {polygon(6, 10, {0, 0}, true)}, {{9.1, {{0, 0}}}}},
      {"five points", {polygon(5, 10, {0, 0}, true)}, {}},
      {"groups",
       {polygon(32, 5, {0, 0}, true), polygon(32, 8, {20, 0}, true), polygon(32, 5, {40, 0}, true)},
       {{8.0, {{20, 0}}}, {5.0, {{0, 0}, {40, 0}}}}},
  };
  for (const auto& c : cases) {
    const std::vector<Hole> found = TechnicalDrawing::holes(c.contours);
    ASSERT_EQ(found.size(), c.holes.size()) << c.name;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_DOUBLE_EQ(found[i].diameter, c.holes[i].diameter) << c.name;
      ASSERT_EQ(found[i].centers.size(), c.holes[i].centers.size()) << c.name;
      for (std::size_t j = 0; j < found[i].centers.size(); ++j) {
        EXPECT_NEAR(found[i].centers[j].x, c.holes[i].centers[j].x, 1e-9) << c.name;
        EXPECT_NEAR(found[i].centers[j].y, c.holes[i].centers[j].y, 1e-9) << c.name;
      }
    }
  }
}

TEST(DrawingSheetTests, TheBBPlaneAvoidsAnUntypicalMiddle) {
  // A bar 80 long (cuts of 10 × 10) with a fin 4 wide and 40 high in its middle (cut of 10 × 50):
  // the middle is 5 times the median, so the plane moves one eighth to x = 30.
  const Solid bar = boxAt(0, 0, 80, 10, 10).union_(boxAt(38, 0, 4, 10, 50));
  EXPECT_NEAR(TechnicalDrawing::defaultPlaneX(bar, 0, 80), 30, 1e-9);
  // A uniform bar keeps its middle.
  EXPECT_NEAR(TechnicalDrawing::defaultPlaneX(boxAt(0, 0, 80, 10, 10), 0, 80), 40, 1e-9);
  // A range the solid is not in has no positive area: the middle.
  EXPECT_NEAR(TechnicalDrawing::defaultPlaneX(bar, 200, 300), 250, 1e-9);
}

TEST(DrawingSheetTests, TheBTurnMapsXOntoHeight) {
  // rotated(0, −90, 0) takes (x, y, z) to (−z, y, x).
  const std::optional<BoundingBox> box =
      TechnicalDrawing::turnedForSectionB(boxAt(9, -2, 2, 4, 6)).toMesh().boundingBox();
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->min.x.value, -6, 1e-5);
  EXPECT_NEAR(box->max.x.value, 0, 1e-5);
  EXPECT_NEAR(box->min.y.value, -2, 1e-5);
  EXPECT_NEAR(box->max.y.value, 2, 1e-5);
  EXPECT_NEAR(box->min.z.value, 9, 1e-5);
  EXPECT_NEAR(box->max.z.value, 11, 1e-5);
}

TEST(DrawingSheetTests, SectionBFollowsTheGivenPlane) {
  const Mesh part = boxAt(0, 0, 40, 30, 20).toMesh();
  const struct {
    double plane;
    bool hasContours;
    bool hasEdges;
  } cases[] = {{10, true, true}, {40, true, false}, {55, false, false}};
  for (const auto& c : cases) {
    DrawingInfo info;
    info.sectionPlane = c.plane;
    const Sheet sheet = compose(part, info);
    EXPECT_DOUBLE_EQ(sheet.planeX, c.plane);
    EXPECT_EQ(!sheet.sectionB.contours.empty(), c.hasContours) << c.plane;
    EXPECT_EQ(!sheet.sectionB.edges.empty(), c.hasEdges) << c.plane;
  }
  // The cut face in the view's (−y, z): 30 wide from −30, 20 high from 0.
  DrawingInfo info;
  info.sectionPlane = 10;
  const Sheet sheet = compose(part, info);
  ASSERT_EQ(sheet.sectionB.contours.size(), 1u);
  for (const PlanePoint& p : sheet.sectionB.contours[0]) {
    EXPECT_GE(p.x, -30 - 1e-4);
    EXPECT_LE(p.x, 1e-4);
    EXPECT_GE(p.y, -1e-4);
    EXPECT_LE(p.y, 20 + 1e-4);
  }
}

TEST(DrawingSheetTests, SectionAIsCaptionedWithItsHeightAboveTheBed) {
  const Sheet sheet = compose(boxAt(0, 0, 30, 30, 25).toMesh());
  EXPECT_DOUBLE_EQ(sheet.cutHeight, 12.5);
  const auto captions = TechnicalDrawing::viewCaptions({Kind::sectionA, Kind::sectionB, Kind::part2}, sheet.cutHeight,
                                                       sheet.box.min.z.value, "fr_FR");
  EXPECT_EQ(captions.at(Kind::sectionA).title, "Coupe A-A");
  EXPECT_EQ(captions.at(Kind::sectionA).subtitle, "à 12,5 mm du plateau");
  EXPECT_EQ(captions.at(Kind::sectionB).title, "Coupe B-B");
  EXPECT_FALSE(captions.at(Kind::sectionB).subtitle);
  EXPECT_EQ(captions.at(Kind::part2).title, "Pièce 2");
  EXPECT_EQ(TechnicalDrawing::viewCaption(Kind::front, 3).title, "");
}

TEST(DrawingSheetTests, TheLargestScaleWinsAndBesideBreaksTies) {
  const struct {
    double width, depth, height;
    double scale;
    Arrangement arrangement;
  } cases[] = {
      // Too wide for two columns at 1:1 (2 × 100 > 188) but four rows of 20 fit: 1:1 below.
      {100, 20, 20, 1, Arrangement::sectionBelow},
      // Fits both ways at 1:1 and neither way at 2:1.
      {40, 40, 40, 1, Arrangement::sectionBeside},
      // Not even 1:100 holds 100 m; it is drawn at 1:100 all the same.
      {100000, 100000, 100000, 0.01, Arrangement::sectionBeside},
  };
  for (const auto& c : cases) {
    const auto [scale, arrangement] = TechnicalDrawing::estimatedScale(c.width, c.depth, c.height);
    EXPECT_DOUBLE_EQ(scale, c.scale) << c.width;
    EXPECT_EQ(arrangement, c.arrangement) << c.width;
  }
}

TEST(DrawingSheetTests, AMeshTheKernelRefusesStillGivesItsViews) {
  // One face of a box left out: an open surface no solid is made of.
  Mesh open = boxAt(0, 0, 40, 30, 20).toMesh();
  open.triangles.resize(open.triangles.size() - 2);
  const Sheet sheet = compose(open);
  EXPECT_TRUE(sheet.section.contours.empty());
  EXPECT_TRUE(sheet.holes.empty());
  EXPECT_TRUE(sheet.sectionB.contours.empty());
  EXPECT_TRUE(sheet.sectionB.edges.empty());
  EXPECT_DOUBLE_EQ(sheet.planeX, 20);
  EXPECT_FALSE(sheet.frontEdges.visible.empty());
  EXPECT_EQ(sheet.views.size(), 4u);
}

TEST(DrawingSheetTests, AMeshWithoutVerticesIsRefused) {
  try {
    compose(Mesh{});
    FAIL() << "no error";
  } catch (const ExportError& error) {
    EXPECT_EQ(error.drawingFailure(), TechnicalDrawing::Failure::emptyMesh);
  }
}

}  // namespace drawingSheetTests
}  // namespace zelto
