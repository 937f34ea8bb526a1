// The sphere, the capsule and the ellipsoid, and the flat cut they stand on.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZeltoTemplates/Shapes/CapsuleShape.hpp"
#include "ZeltoTemplates/Shapes/EllipsoidShape.hpp"
#include "ZeltoTemplates/Shapes/FlatCut.hpp"
#include "ZeltoTemplates/Shapes/SphereShape.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace flatCutShapeTests {

using namespace zelto::testing;
constexpr double pi = std::numbers::pi;

// The volume of the cap `h` tall cut from a ball of radius `r`.
double capVolume(double r, double h) { return pi * h * h * (3 * r - h) / 3; }

// The width of the flat face the part stands on, read from a thin section above the bed.
double flatWidth(const Solid& solid) {
  const auto bounds = solid.section(1e-4).bounds();
  return bounds ? (bounds->max.x - bounds->min.x).value : 0;
}

TEST(FlatCutShapeTests, FormDefaultsAreTheFirstExamples) {
  EXPECT_EQ(defaultParameters<SphereShape>(), (SphereShape::Parameters{30, false, 2}));
  EXPECT_EQ(defaultParameters<CapsuleShape>(), (CapsuleShape::Parameters{20, 50, 1.5}));
  EXPECT_EQ(defaultParameters<EllipsoidShape>(), (EllipsoidShape::Parameters{40, 30, 20, 2}));
  EXPECT_EQ(SphereShape::examples().front(), defaultParameters<SphereShape>());
  EXPECT_EQ(CapsuleShape::examples().front(), defaultParameters<CapsuleShape>());
  EXPECT_EQ(EllipsoidShape::examples().front(), defaultParameters<EllipsoidShape>());
}

TEST(FlatCutShapeTests, TheFlatCutIsHiddenForADome) {
  const ParameterSchema schema = SphereShape::schema();
  const ParameterField& flatCut = schema.fields.at(2);
  ASSERT_EQ(flatCut.key, "flatCut");
  EXPECT_TRUE(flatCut.isVisible(schema.defaults()));
  EXPECT_FALSE(flatCut.isVisible(ParameterValues(SphereShape::Parameters{30, true, 50}, schema)));
}

TEST(FlatCutShapeTests, TheFlatMustStayBelowTheCentre) {
  const Lines sphereTooHigh = {"flatCut: Méplat plus haut que le rayon. (blocking)"};
  const Lines sphereOnAPoint = {"flatCut: Sans méplat, la sphère ne touche le plateau qu'en un point. (warning)"};
  const struct {
    SphereShape::Parameters parameters;
    Lines issues;
  } spheres[] = {
      {{30, false, 15}, sphereTooHigh},
      {{30, false, 14.9}, {}},
      {{30, false, 0}, sphereOnAPoint},
      {{30, true, 50}, {}},  // a dome stands on its own face
      {{30, true, 0}, {}},
      {{30, false, -1}, {}},  // a negative cut, outside the form, cuts nothing
  };
  for (const auto& c : spheres) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.flatCut.value;
  }

  const Lines capsuleTooShort = {"length: Capsule plus courte que son diamètre. (blocking)"};
  const Lines capsuleTooHigh = {"flatCut: Méplat plus haut que le rayon. (blocking)"};
  const Lines onAPoint = {"flatCut: Sans méplat, la pièce ne touche le plateau qu'en un point. (warning)"};
  const struct {
    CapsuleShape::Parameters parameters;
    Lines issues;
  } capsules[] = {
      {{20, 10, 0}, capsuleTooShort},  // only the first broken rule
      {{20, 10, 12}, capsuleTooShort}, {{40, 40, 3}, {}}, {{20, 50, 10}, capsuleTooHigh}, {{20, 50, 9.9}, {}},
      {{20, 50, 0}, onAPoint},
  };
  for (const auto& c : capsules) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.length.value << " " << c.parameters.flatCut.value;
  }

  const Lines ellipsoidTooHigh = {"flatCut: Méplat plus haut que la moitié de la hauteur. (blocking)"};
  const struct {
    EllipsoidShape::Parameters parameters;
    Lines issues;
  } ellipsoids[] = {
      {{40, 30, 20, 10}, ellipsoidTooHigh},   {{40, 30, 20, 9.9}, {}},     {{4, 4, 20, 9.9}, {}},
      {{200, 200, 20, 10}, ellipsoidTooHigh}, {{40, 30, 20, 0}, onAPoint},
  };
  for (const auto& c : ellipsoids) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.width.value << " " << c.parameters.flatCut.value;
  }
}

TEST(FlatCutShapeTests, NoPrinterSettingChangesTheRoundedShapes) {
  PrintProfile unusual = PrintProfile::standard();
  unusual.edgeRadius = 3;
  unusual.layerHeight = 0.3;
  unusual.nozzleDiameter = 1;
  unusual.holeCompensation = 0.4;
  unusual.polyholes = true;
  const SphereShape::Parameters sphere{30, false, 0};
  const CapsuleShape::Parameters capsule{20, 50, 0};
  const EllipsoidShape::Parameters ellipsoid{40, 30, 20, 0};
  EXPECT_EQ(issueLines(sphere.validationIssues(unusual)),
            issueLines(sphere.validationIssues(PrintProfile::standard())));
  EXPECT_EQ(issueLines(capsule.validationIssues(unusual)),
            issueLines(capsule.validationIssues(PrintProfile::standard())));
  EXPECT_EQ(issueLines(ellipsoid.validationIssues(unusual)),
            issueLines(ellipsoid.validationIssues(PrintProfile::standard())));
  const auto same = [&](const Solid& a, const Solid& b) {
    EXPECT_EQ(a.toMesh().vertices, b.toMesh().vertices);
    EXPECT_EQ(a.toMesh().triangles, b.toMesh().triangles);
  };
  same(SphereShape::makeSolid({30, false, 2}, unusual),
       SphereShape::makeSolid({30, false, 2}, PrintProfile::standard()));
  same(CapsuleShape::makeSolid({10, 30, 1}, unusual), CapsuleShape::makeSolid({10, 30, 1}, PrintProfile::standard()));
  same(EllipsoidShape::makeSolid({20, 12, 12, 1.5}, unusual),
       EllipsoidShape::makeSolid({20, 12, 12, 1.5}, PrintProfile::standard()));
}

TEST(FlatCutShapeTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  const struct {
    LocalizedText text;
    std::string expected;
  } cases[] = {
      {SphereShape::shortDescription({30, false, 2}), "Sphère Ø 30 mm"},
      {SphereShape::shortDescription({30, true, 2}), "Dôme Ø 30 mm"},
      {SphereShape::shortDescription({12.5, false, 1.5}), "Sphère Ø 12,5 mm"},
      {CapsuleShape::shortDescription({20, 50, 1.5}), "Capsule Ø 20 × 50 mm"},
      {CapsuleShape::shortDescription({10.5, 30, 1}), "Capsule Ø 10,5 × 30 mm"},
      {EllipsoidShape::shortDescription({40, 30, 20, 2}), "Ellipsoïde 40 × 30 × 20 mm"},
      {EllipsoidShape::shortDescription({20, 12.5, 12, 1.5}), "Ellipsoïde 20 × 12,5 × 12 mm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text.string(), c.expected);
  }
}

TEST(FlatCutShapeTests, SpheresStandOnTheirFlat) {
  const struct {
    SphereShape::Parameters parameters;
    double flat;  // diameter of the face on the bed, 2 √(t (d − t))
  } cases[] = {
      {{30, false, 2}, 14.97},
      {{60, false, 5}, 2 * std::sqrt(5.0 * 55)},
      {{12, false, 1.5}, 2 * std::sqrt(1.5 * 10.5)},
      {{30, false, 14.9}, 2 * std::sqrt(14.9 * 15.1)},
  };
  for (const auto& c : cases) {
    const double d = c.parameters.diameter.value;
    const double t = c.parameters.flatCut.value;
    const double r = d / 2;
    const Solid ball = Solid::sphere(r, Tessellation::standard);
    const Solid part = SphereShape::makeSolid(c.parameters, PrintProfile::standard());
    expectPrintableBody(part, 0);
    expectBounds(part, {-r, -r, 0}, {r, r, d - t}, 1e-6);
    // The closed form's share of the ball, taken of the ball as tessellated.
    const double exactBall = 4 * pi * r * r * r / 3;
    expectVolume(part, ball.volume().value * (exactBall - capVolume(r, t)) / exactBall, 1e-3);
    EXPECT_NEAR(flatWidth(part), c.flat, 0.02 * c.flat) << d << " " << t;
  }
}

TEST(FlatCutShapeTests, AWholeBallAndADome) {
  const Solid ball = SphereShape::makeSolid({30, false, 0}, PrintProfile::standard());
  expectPrintableBody(ball, 0);
  expectBounds(ball, {-15, -15, 0}, {15, 15, 30}, 1e-6);
  expectVolume(ball, 4 * pi * 15 * 15 * 15 / 3, 5e-3);
  EXPECT_LT(flatWidth(ball), 0.1);  // touches the bed in one point

  // The flat cut of a dome is hidden and ignored.
  for (const double flatCut : {0.0, 2.0, 50.0}) {
    const Solid dome = SphereShape::makeSolid({30, true, flatCut}, PrintProfile::standard());
    expectPrintableBody(dome, 0);
    expectBounds(dome, {-15, -15, 0}, {15, 15, 15}, 1e-6);
    expectVolume(dome, 2 * pi * 15 * 15 * 15 / 3, 5e-3);
    EXPECT_NEAR(flatWidth(dome), 30, 0.05);
  }
}

TEST(FlatCutShapeTests, CapsulesStandOnTheirFlat) {
  const struct {
    CapsuleShape::Parameters parameters;
  } cases[] = {{{20, 50, 1.5}}, {{10, 30, 1}}, {{40, 40, 3}}, {{16, 100, 1.5}}, {{20, 50, 9.9}}};
  for (const auto& c : cases) {
    const double d = c.parameters.diameter.value;
    const double r = d / 2;
    const double length = c.parameters.length.value;
    const double t = c.parameters.flatCut.value;
    const Solid whole = Solid::capsule(r, length, Tessellation::standard);
    const Solid part = CapsuleShape::makeSolid(c.parameters, PrintProfile::standard());
    expectPrintableBody(part, 0);
    expectBounds(part, {-r, -r, 0}, {r, r, length - t}, 1e-6);
    expectVolume(part, whole.volume().value - capVolume(r, t), 2e-3);
    EXPECT_NEAR(flatWidth(part), 2 * std::sqrt(t * (d - t)), 0.02 * d) << d << " " << length << " " << t;
  }
  // As long as it is wide: a ball with a flat, 37 tall.
  const Solid ball = CapsuleShape::makeSolid({40, 40, 3}, PrintProfile::standard());
  expectVolume(ball, 4 * pi * 8000 / 3 - capVolume(20, 3), 5e-3);
}

TEST(FlatCutShapeTests, EllipsoidsStandOnTheirFlat) {
  for (const EllipsoidShape::Parameters& e : EllipsoidShape::examples()) {
    const double a = e.width.value / 2;
    const double b = e.depth.value / 2;
    const double c = e.height.value / 2;
    const double t = e.flatCut.value;
    const Solid part = EllipsoidShape::makeSolid(e, PrintProfile::standard());
    expectPrintableBody(part, 0);
    expectBounds(part, {-a, -b, 0}, {a, b, 2 * c - t}, 1e-6);
    // A ball scaled by (a, b, c): its cap of height t/c scales by a b c.
    const Solid whole = Solid::ellipsoid(a, b, c, Tessellation::standard);
    expectVolume(part, whole.volume().value - a * b * c * capVolume(1, t / c), 2e-3);
  }
  // 60 × 60 × 30 with a 4 mm cut is 26 tall.
  const auto bounds = EllipsoidShape::makeSolid({60, 60, 30, 4}, PrintProfile::standard()).boundingBox();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->max.z.value, 26, 1e-9);
}

TEST(FlatCutShapeTests, TheCutKeepsWhatLiesAboveItsPlane) {
  // An off-centre block: the cut keeps X and Y and only lowers the part.
  const Solid block = Solid::box(10, 6, 8).translated(5, -3, 2);
  const Solid cut = applyingFlatCut(block, 3);
  expectPrintableBody(cut, 0);
  expectBounds(cut, {0, -6, 0}, {10, 0, 5});
  expectVolume(cut, 10 * 6 * 5);

  // No depth, or none that can be measured: the solid as it was.
  for (const double depth : {0.0, -2.0, std::nan("")}) {
    const Solid same = applyingFlatCut(block, depth);
    expectBounds(same, {0, -6, 2}, {10, 0, 10});
    expectVolume(same, 10 * 6 * 8);
  }
  EXPECT_TRUE(applyingFlatCut(Solid::empty(), 3).isEmpty());
}

TEST(FlatCutShapeTests, ACutThroughTheWholePartIsRefused) {
  const Solid block = Solid::box(10, 6, 8).translated(5, -3, 2);
  for (const double depth : {8.0, 8.5, 1e300, HUGE_VAL}) {
    EXPECT_EQ(refusalOf([&] { (void)applyingFlatCut(block, depth); }), "depth: produit un solide vide.") << depth;
  }
  EXPECT_EQ(refusalOf([] {
              (void)EllipsoidShape::makeSolid({40, 30, 20, 20}, PrintProfile::standard());
            }),
            "depth: produit un solide vide.");
  EXPECT_EQ(refusalOf([] {
              (void)SphereShape::makeSolid({30, false, 30}, PrintProfile::standard());
            }),
            "depth: produit un solide vide.");
}

TEST(FlatCutShapeTests, ValuesTheFormBlocksAreRefusedByTheBuild) {
  EXPECT_EQ(refusalOf([] {
              (void)CapsuleShape::makeSolid({20, 10, 1}, PrintProfile::standard());
            }),
            "length: doit être au moins égale au diamètre (20.0 mm).");
  EXPECT_EQ(refusalOf([] {
              (void)SphereShape::makeSolid({0, true, 1}, PrintProfile::standard());
            }),
            "radius: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([] {
              (void)EllipsoidShape::makeSolid({40, -2, 20, 1}, PrintProfile::standard());
            }),
            "radiusY: doit être strictement positif (reçu -1.0 mm).");
}

}  // namespace flatCutShapeTests
}  // namespace zelto
