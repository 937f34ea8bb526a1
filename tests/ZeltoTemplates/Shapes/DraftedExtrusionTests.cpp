#include "ZeltoTemplates/Shapes/DraftedExtrusion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace draftedExtrusionTests {

using namespace zelto::testing;
using Parameters = DraftedExtrusion::Parameters;
using Profile = DraftedExtrusion::Profile;
constexpr double pi = std::numbers::pi;

Parameters circle(double diameter, double height, double draft) {
  return {Profile::circle, 50, 30, 8, diameter, height, draft};
}
Parameters roundedRectangle(double width, double depth, double cornerRadius, double height, double draft) {
  return {Profile::roundedRectangle, width, depth, cornerRadius, 40, height, draft};
}

double inset(double height, double draft) { return height * std::tan(draft * pi / 180); }

// The area of `outline` moved inward by `d` with mitred corners: A − P d + K d², K the sum of
// tan(turn / 2) over its corners.
double insetArea(const Profile2D::Contour& outline, double d) {
  double area = 0;
  double perimeter = 0;
  double corners = 0;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point2D& a = outline[(i + n - 1) % n];
    const Point2D& b = outline[i];
    const Point2D& c = outline[(i + 1) % n];
    area += (b.x.value * c.y.value - c.x.value * b.y.value) / 2;
    perimeter += std::hypot((c.x - b.x).value, (c.y - b.y).value);
    const double turn = std::atan2((b.x - a.x).value * (c.y - b.y).value - (b.y - a.y).value * (c.x - b.x).value,
                                   (b.x - a.x).value * (c.x - b.x).value + (b.y - a.y).value * (c.y - b.y).value);
    corners += std::tan(turn / 2);
  }
  return area - perimeter * d + corners * d * d;
}

// Sections between the base and the inset top change area quadratically: Simpson's rule is exact.
double draftedVolume(const Profile2D::Contour& base, double height, double draft) {
  const double d = inset(height, draft);
  return height / 6 * (insetArea(base, 0) + 4 * insetArea(base, d / 2) + insetArea(base, d));
}

TEST(DraftedExtrusionTests, FormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<DraftedExtrusion>(), roundedRectangle(50, 30, 8, 20, 10));
  EXPECT_EQ(DraftedExtrusion::examples().front(), defaultParameters<DraftedExtrusion>());
  const ParameterSchema schema = DraftedExtrusion::schema();
  const ParameterValues circleValues(circle(40, 20, 10), schema);
  for (const char* key : {"width", "depth", "cornerRadius"}) {
    EXPECT_TRUE(schema.field(key)->isVisible(schema.defaults())) << key;
    EXPECT_FALSE(schema.field(key)->isVisible(circleValues)) << key;
  }
  EXPECT_FALSE(schema.field("diameter")->isVisible(schema.defaults()));
  EXPECT_TRUE(schema.field("diameter")->isVisible(circleValues));
}

TEST(DraftedExtrusionTests, TheDraftMustLeaveATop) {
  const Lines closes = {"draftAngle: Dépouille qui referme la pièce avant le sommet. (blocking)"};
  const Lines radiusTooLarge = {"cornerRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)"};
  const Lines cornersUsedUp = {
      "draftAngle: Dépouille plus forte que l'arrondi des coins : augmentez le rayon. (blocking)"};
  const struct {
    Parameters parameters;
    Lines issues;
  } cases[] = {
      {circle(20, 20, 30), closes},  // 2 × 20 × tan 30° ≈ 23.1
      {circle(40, 20, 30), {}},
      {circle(25, 40, 5), {}},
      {roundedRectangle(50, 30, 8, 20, 21.8), {}},  // 20 × tan 21.8° ≈ 7.999
      {roundedRectangle(50, 30, 8, 20, 22), cornersUsedUp},
      {roundedRectangle(80, 80, 40, 10, 20), {}},                // a full circle
      {roundedRectangle(80, 80, 40.5, 10, 30), radiusTooLarge},  // the draft is not looked at
      {roundedRectangle(50, 30, 0.5, 200, 0), {}},
      {{Profile::circle, 2, 2, 50, 40, 20, 10}, {}},  // a circle ignores the rectangle's fields
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << rawValue(c.parameters.profile) << " " << c.parameters.draftAngle.value;
  }
}

TEST(DraftedExtrusionTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(DraftedExtrusion::shortDescription(roundedRectangle(50, 30, 8, 20, 10)).string(),
            "Pavé 50 × 30 mm, dépouille 10°");
  EXPECT_EQ(DraftedExtrusion::shortDescription(circle(60, 30, 15)).string(), "Cylindre Ø 60 mm, dépouille 15°");
  EXPECT_EQ(DraftedExtrusion::shortDescription(circle(60, 99, 7.5)).string(), "Cylindre Ø 60 mm, dépouille 7,5°");
  EXPECT_EQ(DraftedExtrusion::shortDescription(roundedRectangle(50.5, 30, 2, 20, 0)).string(),
            "Pavé 50,5 × 30 mm, dépouille 0°");
}

TEST(DraftedExtrusionTests, WallsLeanInwardByTheDraft) {
  const struct {
    Parameters parameters;
    double topHalfWidth;  // along X at the top
  } cases[] = {
      {circle(40, 20, 30), 20 - inset(20, 30)},  // the top is about Ø 16.9
      {circle(25, 40, 5), 12.5 - inset(40, 5)},  // about Ø 18
      {circle(60, 30, 15), 30 - inset(30, 15)},
      {roundedRectangle(50, 30, 8, 20, 10), 25 - inset(20, 10)},
      {roundedRectangle(80, 80, 15, 10, 20), 40 - inset(10, 20)},
      {roundedRectangle(50, 30, 8, 20, 0), 25},
  };
  for (const auto& c : cases) {
    const Parameters& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.profile)) + " " + std::to_string(p.draftAngle.value));
    const Solid solid = DraftedExtrusion::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    Profile2D::Contour base;
    if (p.profile == Profile::circle) {
      const double r = p.diameter.value / 2;
      base = Profile2D::regularPolygon(Tessellation::standard.segmentsForRadius(r), r, Degrees(0)).contours.front();
    } else {
      base = Profile2D::roundedRectangle(p.width, p.depth, p.cornerRadius, Tessellation::standard).contours.front();
    }
    const double halfWidth = p.profile == Profile::circle ? p.diameter.value / 2 : p.width.value / 2;
    const double halfDepth = p.profile == Profile::circle ? p.diameter.value / 2 : p.depth.value / 2;
    expectVolume(solid, draftedVolume(base, p.height.value, p.draftAngle.value), 1e-6);
    expectBounds(solid, {-halfWidth, -halfDepth, 0}, {halfWidth, halfDepth, p.height}, 1e-9 * halfWidth);
    const auto top = solid.section(p.height.value * (1 - 1e-9)).bounds();
    ASSERT_TRUE(top.has_value());
    // A circle's corner on +X moves in along its bisector, a little more than the inset.
    const double stretch = p.profile == Profile::circle ? 1 / std::cos(pi / static_cast<double>(base.size())) : 1.0;
    EXPECT_NEAR(top->max.x.value, halfWidth - (halfWidth - c.topHalfWidth) * stretch, 1e-5);
  }
}

TEST(DraftedExtrusionTests, NoPrinterSettingAndNoHiddenFieldChangesThePart) {
  PrintProfile unusual = PrintProfile::standard();
  unusual.edgeRadius = 3;
  unusual.nozzleDiameter = 1;
  unusual.layerHeight = 0.3;
  const Parameters shown = circle(40, 20, 10);
  Parameters hidden = shown;
  hidden.width = 100;
  hidden.cornerRadius = 0.5;
  EXPECT_EQ(issueLines(hidden.validationIssues(unusual)), issueLines(shown.validationIssues(PrintProfile::standard())));
  EXPECT_EQ(DraftedExtrusion::shortDescription(hidden), DraftedExtrusion::shortDescription(shown));
  const Mesh a = DraftedExtrusion::makeSolid(shown, PrintProfile::standard()).toMesh();
  const Mesh b = DraftedExtrusion::makeSolid(hidden, unusual).toMesh();
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.triangles, b.triangles);
}

TEST(DraftedExtrusionTests, TheGeometryRefusesWhatTheRulesBlock) {
  const PrintProfile profile = PrintProfile::standard();
  EXPECT_EQ(refusalOf([&] { (void)DraftedExtrusion::makeSolid(roundedRectangle(80, 80, 40.5, 10, 5), profile); }),
            "cornerRadius: dépasse la moitié du plus petit côté.");
  EXPECT_EQ(refusalOf([&] { (void)DraftedExtrusion::makeSolid(circle(40, 0, 5), profile); }),
            "height: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([&] { (void)DraftedExtrusion::makeSolid(circle(40, 20, 89), profile); }),
            "draftAngle: doit rester entre -89° et 89°.");
  EXPECT_NE(refusalOf([&] { (void)DraftedExtrusion::makeSolid(circle(20, 20, 30), profile); }), "");
}

}  // namespace draftedExtrusionTests
}  // namespace zelto
