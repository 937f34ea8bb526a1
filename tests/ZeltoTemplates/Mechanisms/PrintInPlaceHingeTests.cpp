// The print-in-place hinge: form, leaf section, leaves that never meet at any opening, pin and
// bore, rules, drawing and text.

#include "ZeltoTemplates/Mechanisms/PrintInPlaceHinge.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Building/ScrewHoles.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace printInPlaceHingeTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Kind = ParameterField::Kind;
using Hinge = PrintInPlaceHinge;
constexpr double pi = std::numbers::pi;

Hinge::Parameters example(std::size_t number) { return Hinge::examples().at(number - 1); }

PrintProfile clearance(double c) {
  PrintProfile profile = PrintProfile::standard();
  profile.fitClearance = c;
  return profile;
}

// The leaf's section and volumes with ideal circles, from the knuckle's tangent geometry.
struct IdealHinge {
  double tangentAngle;    // τ, of the tangent point T on the knuckle circle
  double knuckleSection;  // Sh: the knuckle and its gusset, up to s = a
  double own;             // a leaf's section over its own knuckles
  double other;           // what is left of it over the other leaf's knuckles
  double leafA;
  double leafB;

  IdealHinge(const Hinge::Parameters& p, double c, bool withHoles = true) {
    const double r = p.knuckleDiameter.value / 2;
    const double pin = p.pinDiameter.value / 2;
    const double t = p.thickness.value;
    const double w = p.leafWidth.value;
    const double l = p.length.value;
    const auto k = static_cast<double>(p.knuckles);
    const double a = r + c + 1;
    const double d = std::hypot(a, t - r);
    tangentAngle = std::atan2(t - r, a) + std::acos(r / d);
    const double sT = r * std::cos(tangentAngle);
    const double zT = r + r * std::sin(tangentAngle);
    // The polygon (0, 0), (a, 0), (a, t), T, (0, R) by the shoelace formula.
    const double xs[] = {0, a, a, sT, 0};
    const double zs[] = {0, 0, t, zT, r};
    double polygon = 0;
    for (int i = 0; i < 5; ++i) {
      polygon += xs[i] * zs[(i + 1) % 5] - xs[(i + 1) % 5] * zs[i];
    }
    knuckleSection = pi * r * r + polygon / 2 - r * r * (tangentAngle + pi / 2) / 2;
    own = knuckleSection + (w - a) * t;
    // The plain strip: the gusset ends with the knuckle.
    other = (w - r - c) * t;
    const double lk = (l - (k - 1) * c) / k;
    const double na = std::ceil(k / 2);
    const double nb = std::floor(k / 2);
    double holes = 0;
    if (withHoles && p.screwHoles > 0) {
      const double r1 = ReferenceTables::clearanceHole(p.screwSize, ClearanceSeries::medium).value / 2;
      const double r2 = countersunkHeadDiameter(p.screwSize).value / 2;
      const double sink = r2 - r1;
      const double one =
          pi * r1 * r1 * t + (p.countersunk ? pi * sink / 3 * (r1 * r1 + r1 * r2 + r2 * r2) - pi * r1 * r1 * sink : 0);
      holes = static_cast<double>(p.screwHoles) * one;
    }
    leafA = na * lk * own + (l - na * lk) * other + pi * pin * pin * (nb * lk + (k - 1) * c) - holes;
    leafB = nb * lk * own + (l - nb * lk) * other - nb * pi * (pin + c) * (pin + c) * lk - holes;
  }
};

// Leaf B turned about the hinge's axis by `angle`, +y towards +z.
Solid opened(const Solid& leaf, double radius, double angle) {
  return leaf.translated(0, 0, -radius).rotated(Degrees(angle), Degrees(0.0), Degrees(0.0)).translated(0, 0, radius);
}

TEST(PrintInPlaceHingeTests, TheFormInItsSectionsWithTheFirstExampleAsDefaults) {
  const Lines expected = {"length Longueur Charnière",
                          "leafWidth Largeur d'une aile Charnière",
                          "thickness Épaisseur des ailes Charnière",
                          "knuckles Nœuds Nœuds",
                          "knuckleDiameter Diamètre des nœuds Nœuds",
                          "pinDiameter Diamètre de l'axe Nœuds",
                          "screwHoles Trous par aile Vis",
                          "screwSize Vis Vis",
                          "countersunk Fraisage Vis"};
  const ParameterSchema schema = Hinge::schema();
  EXPECT_EQ(fieldsWithSections(schema), expected);
  EXPECT_EQ(defaultParameters<Hinge>(), example(1));
  // The screw's size and sink show only while the leaves have holes.
  ParameterValues values = schema.defaults();
  EXPECT_TRUE(schema.field("screwSize")->isVisible(values));
  values.set("screwHoles", ParameterValue::integer(0));
  EXPECT_FALSE(schema.field("screwSize")->isVisible(values));
  EXPECT_FALSE(schema.field("countersunk")->isVisible(values));
}

TEST(PrintInPlaceHingeTests, ALeafSectionIsTheKnuckleJoinedToItsStripByATangent) {
  const Hinge::Parameters p = example(1);
  const IdealHinge ideal(p, 0.2);
  EXPECT_NEAR(ideal.tangentAngle * 180 / pi, 25.57, 5e-3);
  EXPECT_NEAR(ideal.knuckleSection, 58.144, 5e-4);
  EXPECT_NEAR(ideal.own, 81.664, 5e-4);
  const Hinge::Metrics m = Hinge::metrics(p, PrintProfile::standard());
  EXPECT_NEAR(m.knuckleLength.value, 7.84, 1e-12);
  // The section's polygon has its knuckle circle's chords: a little less than the ideal section.
  const Profile2D section = Hinge::leafSection(p, PrintProfile::standard());
  EXPECT_NEAR(section.signedArea().value, ideal.own, ideal.own * 2e-3);
  EXPECT_TRUE(section.isSimple());
  const auto bounds = section.bounds();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->min.x.value, -4, 0.01);
  EXPECT_NEAR(bounds->max.x.value, 15, 1e-12);
  EXPECT_NEAR(bounds->min.y.value, 0, 1e-12);
  EXPECT_NEAR(bounds->max.y.value, 8, 1e-9);
}

// The leaves' volumes against the closed forms: within 0.5 %, the knuckles, pin and bores being
// standard polygons.
TEST(PrintInPlaceHingeTests, TheLeavesHoldTheirClosedFormVolumes) {
  const struct {
    Hinge::Parameters parameters;
    double total;  // as the closed forms give it
  } cases[] = {
      {example(1), 4085.2},
      {example(2), 0},
      {example(3), 1450.4},
      {example(4), 36039.6},
  };
  for (const auto& c : cases) {
    const Hinge::Parameters& p = c.parameters;
    SCOPED_TRACE(p.length.value);
    const IdealHinge ideal(p, 0.2);
    if (c.total > 0) {
      EXPECT_NEAR(ideal.leafA + ideal.leafB, c.total, 0.05);
    }
    const Hinge::Leaves leaves = Hinge::leaves(p, PrintProfile::standard());
    expectClosedSolid(leaves.a);
    expectClosedSolid(leaves.b);
    expectVolume(leaves.a, ideal.leafA, 5e-3);
    expectVolume(leaves.b, ideal.leafB, 5e-3);
    const Solid hinge = Hinge::makeSolid(p, PrintProfile::standard());
    // Joined as meshes, whose vertices are single precision floats.
    expectVolume(hinge, leaves.a.volume().value + leaves.b.volume().value, 1e-6);
    const double r = p.knuckleDiameter.value / 2;
    expectBounds(hinge, {-p.length.value / 2, -p.leafWidth.value, 0}, {p.length.value / 2, p.leafWidth.value, 2 * r},
                 1e-5);
  }
  const IdealHinge defaults(example(1), 0.2);
  EXPECT_NEAR(defaults.leafA, 2434.0, 0.05);
  EXPECT_NEAR(defaults.leafB, 1651.1, 0.05);
  const IdealHinge withoutHoles(example(1), 0.2, false);
  EXPECT_NEAR(withoutHoles.leafA + withoutHoles.leafB, 4230.0, 0.05);
}

// The one thing a print-in-place hinge must do: come off the bed as two parts that turn.
TEST(PrintInPlaceHingeTests, TheLeavesStayApartAtEveryOpening) {
  for (const Hinge::Parameters& p : {example(1), example(3)}) {
    SCOPED_TRACE(p.length.value);
    const Hinge::Leaves leaves = Hinge::leaves(p, PrintProfile::standard());
    const double r = p.knuckleDiameter.value / 2;
    for (const double angle : {0.0, 30.0, 60.0, 90.0, 120.0}) {
      EXPECT_TRUE(leaves.a.intersection(opened(leaves.b, r, angle)).isEmpty()) << angle << "°";
    }
    // Moved towards A by more than the clearance, B meets it.
    EXPECT_FALSE(leaves.a.intersection(leaves.b.translated(0, -0.3, 0)).isEmpty());
  }
}

// In section B-B the pin turns free in the second leaf's knuckle: the gap is the fit clearance
// less the sag of the two polygons.
TEST(PrintInPlaceHingeTests, ThePinTurnsFreeInItsBore) {
  const Hinge::Parameters p = example(1);
  const double r = 4;
  const double xs = Hinge::sectionPlane(p, PrintProfile::standard())->value;
  EXPECT_NEAR(xs, -8.04, 1e-12);
  // Turned so that x points up: the section at height xs is the plane x = xs, seen as (-z, y).
  const Solid hinge = Hinge::makeSolid(p, PrintProfile::standard());
  const Profile2D section = hinge.rotated(Degrees(0.0), Degrees(-90.0), Degrees(0.0)).section(Millimeters(xs));
  const auto within = [&](const Profile2D::Contour& contour, double radius) {
    return std::all_of(contour.begin(), contour.end(),
                       [&](const Point2D& q) { return std::hypot(q.x.value + r, q.y.value) <= radius + 1e-6; });
  };
  const Profile2D::Contour* pin = nullptr;
  const Profile2D::Contour* bore = nullptr;
  for (const Profile2D::Contour& contour : section.contours) {
    if (within(contour, 1.75)) {
      pin = &contour;
    } else if (within(contour, 1.95)) {
      bore = &contour;
    }
  }
  ASSERT_NE(pin, nullptr);
  ASSERT_NE(bore, nullptr);
  double gap = std::numeric_limits<double>::infinity();
  for (const auto& [from, to] : {std::pair{pin, bore}, std::pair{bore, pin}}) {
    for (const Point2D& q : *from) {
      for (std::size_t i = 0; i < to->size(); ++i) {
        gap = std::min(gap, Profile2D::segmentDistance(q, (*to)[i], (*to)[(i + 1) % to->size()]));
      }
    }
  }
  EXPECT_GE(gap, 0.19);
  EXPECT_LE(gap, 0.2 + 1e-9);
}

// The hinge makes no bevel: an edge radius leaves it as it is.
TEST(PrintInPlaceHingeTests, AnEdgeRadiusLeavesTheHingeAsItIs) {
  PrintProfile rounded = PrintProfile::standard();
  rounded.edgeRadius = 1;
  expectSameVolume(Hinge::makeSolid(example(1), rounded), Hinge::makeSolid(example(1), PrintProfile::standard()));
}

TEST(PrintInPlaceHingeTests, RulesOfClearanceKnucklesPinLeavesAndScrews) {
  const std::string fused = "-: Jeu d'ajustement nul : la charnière ne pourrait pas tourner. (blocking)";
  const std::string thin =
      "-: Jeu d'ajustement plus petit qu'une couche : la charnière risque de rester soudée. (warning)";
  const std::string thinKnuckles = "pinDiameter: Nœuds trop fins autour de l'axe. (blocking)";
  const std::string thinPin = "pinDiameter: Axe plus fin que deux lignes de buse. (blocking)";
  const std::string thick = "thickness: Ailes plus épaisses que les nœuds. (blocking)";
  const std::string shortKnuckles = "knuckles: Nœuds de moins de 4 mm : trop nombreux pour la longueur. (blocking)";
  const std::string narrow = "leafWidth: Ailes trop étroites pour les nœuds. (blocking)";
  const std::string narrowForScrews = "leafWidth: Ailes trop étroites pour les trous de vis. (blocking)";
  const std::string manyScrews = "screwHoles: Trop de trous de vis pour la longueur. (blocking)";
  const std::string sinkThrough = "thickness: Aile trop fine pour le fraisage. (blocking)";
  using enum MetricSize;
  const struct {
    Hinge::Parameters parameters;
    double clearance;
    Lines issues;
  } cases[] = {
      {example(1), 0.2, {}},
      {example(2), 0.2, {}},
      {example(3), 0.2, {}},
      {example(4), 0.2, {}},
      {example(1), 0, {fused}},
      {example(1), -0.1, {fused}},
      {example(1), 0.1, {thin}},
      {{40, 15, 2.4, 15, 8, 3.5, 2, m3, true}, 0.2, {shortKnuckles}},  // 2.48 mm each
      {{40, 15, 2.4, 5, 8, 6.2, 2, m3, true}, 0.2, {thinKnuckles}},    // 4 - 3.1 - 0.2
      {{40, 15, 2.4, 5, 8, 1.5, 2, m3, true}, 0.2, {thinPin}},
      {{40, 15, 9, 5, 8, 3.5, 2, m3, true}, 0.2, {thick}},
      {{40, 5.5, 2.4, 5, 8, 3.5, 0, m3, true}, 0.2, {narrow}},                       // 1.3 of strip
      {{40, 15, 2.4, 5, 8, 3.5, 2, m6, true}, 0.2, {narrowForScrews, sinkThrough}},  // a 3 mm sink
      {{40, 15, 2.4, 5, 8, 3.5, 2, m6, false}, 0.2, {}},
      {{20, 15, 2.4, 3, 8, 3.5, 4, m3, true}, 0.2, {manyScrews}},  // 5 mm for each 6.3 head
  };
  for (const auto& c : cases) {
    const Hinge::Parameters& p = c.parameters;
    EXPECT_EQ(issueLines(p.validationIssues(clearance(c.clearance))), c.issues)
        << c.clearance << " " << p.length.value << " " << p.knuckles << " " << p.pinDiameter.value << " "
        << rawValue(p.screwSize);
  }
}

// The default leaves keep a 10.8 strip, each hole midway across it, 5.4 from both edges; four holes
// along 40 mm stand 5 from the ends and from each other's midpoint. The M3 countersink opens at the
// top face on the head's Ø 6.3, a revolution for polyholes too: widened by 4.55 it reaches 5.425,
// by 4.45 5.375; widened by 3.75, 5.025; by 3.65, 4.975. The plain Ø 3.4 hole widened by 7.3 as a
// polyhole of 21 sides reaches 5.4104; by 7.25, 5.3851; as a circle widened by 7.3, 5.35.
TEST(PrintInPlaceHingeTests, TheCompensatedHolesMustLeaveTheLeavesAWall) {
  const std::string acrossPierced = "leafWidth: Aile percée par le trou compensé. (blocking)";
  const std::string alongPierced = "screwHoles: Aile percée par le trou compensé. (blocking)";
  const std::string narrowForScrews = "leafWidth: Ailes trop étroites pour les trous de vis. (blocking)";
  const std::string sinkThrough = "thickness: Aile trop fine pour le fraisage. (blocking)";
  using enum MetricSize;
  const Hinge::Parameters sunk{40, 15, 2.4, 5, 8, 3.5, 2, m3, true};
  const Hinge::Parameters fourSunk{40, 15, 2.4, 5, 8, 3.5, 4, m3, true};
  const Hinge::Parameters plain{40, 15, 2.4, 5, 8, 3.5, 2, m3, false};
  const struct {
    Hinge::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {sunk, polyholeProfile(4.55), {acrossPierced}},
      {sunk, roundHoleProfile(4.55), {acrossPierced}},
      {sunk, polyholeProfile(4.45), {}},
      {fourSunk, polyholeProfile(3.75), {alongPierced}},
      {fourSunk, polyholeProfile(3.65), {}},
      {fourSunk, polyholeProfile(4.55), {acrossPierced, alongPierced}},
      {plain, polyholeProfile(7.3), {acrossPierced}},
      {plain, polyholeProfile(7.25), {}},
      {plain, roundHoleProfile(7.3), {}},
      // Too narrow for the M6 head already: the strip is reported once.
      {{40, 15, 2.4, 5, 8, 3.5, 2, m6, true}, polyholeProfile(7.3), {narrowForScrews, sinkThrough}},
      {{40, 15, 2.4, 5, 8, 3.5, 0, m3, true}, polyholeProfile(7.3), {}},
  };
  for (const auto& c : cases) {
    const Hinge::Parameters& p = c.parameters;
    EXPECT_EQ(issueLines(p.validationIssues(c.profile)), c.issues)
        << p.screwHoles << " " << rawValue(p.screwSize) << " " << p.countersunk << " "
        << c.profile.holeCompensation.value << (c.profile.polyholes ? " polyholes" : "");
  }
  // Leaf B's holes pass through its own knuckles' strip: the two bored knuckles and the two holes
  // make genus 4. Widened by 7.5, a polyhole of 22 sides whose flats face the edges opens both holes
  // through the outer edge into notches: genus 2. The hinge itself is two bodies on purpose.
  const Solid sound = Hinge::leaves(plain, polyholeProfile(7.25)).b;
  expectClosedSolid(sound);
  EXPECT_EQ(sound.toMesh().bodies().size(), 1u);
  EXPECT_EQ(sound.genus(), 4);
  const Solid notched = Hinge::leaves(plain, polyholeProfile(7.5)).b;
  EXPECT_EQ(notched.toMesh().bodies().size(), 1u);
  EXPECT_EQ(notched.genus(), 2);
}

// A printer without clearance would print the hinge as one block: the build says so rather than
// hand back a solid that looks like a hinge.
TEST(PrintInPlaceHingeTests, NoClearanceBuildsNoHinge) {
  try {
    (void)build<Hinge>(example(1), clearance(0));
    FAIL() << "built without clearance";
  } catch (const TemplateError& error) {
    ASSERT_NE(error.invalidParametersIssues(), nullptr);
    EXPECT_EQ(issueLines(*error.invalidParametersIssues()),
              Lines{"-: Jeu d'ajustement nul : la charnière ne pourrait pas tourner. (blocking)"});
  }
  EXPECT_EQ(refusalOf([] { (void)Hinge::makeSolid(example(1), clearance(0)); }),
            "fitClearance: jeu d'ajustement nul : la charnière ne pourrait pas tourner.");
  EXPECT_EQ(refusalOf([] { (void)Hinge::makeSolid(example(1), clearance(std::nan(""))); }),
            "fitClearance: jeu d'ajustement nul : la charnière ne pourrait pas tourner.");
}

// Stored values are checked, described and drawn before the form's ranges are applied: counts at the
// ends of their type give issues, not a fault.
TEST(PrintInPlaceHingeTests, CountsFarOutsideTheFormAreCheckedWithoutFault) {
  Hinge::Parameters p = example(1);
  p.knuckles = std::numeric_limits<std::int64_t>::min();
  p.screwHoles = std::numeric_limits<std::int64_t>::max();
  const Lines issues = issueLines(p.validationIssues(PrintProfile::standard()));
  EXPECT_NE(std::find(issues.begin(), issues.end(),
                      "knuckles: Nœuds de moins de 4 mm : trop nombreux pour la longueur. (blocking)"),
            issues.end());
  EXPECT_NE(std::find(issues.begin(), issues.end(), "screwHoles: Trop de trous de vis pour la longueur. (blocking)"),
            issues.end());
  EXPECT_EQ(Hinge::dimensions(p, PrintProfile::standard()).size(), 4u);
  EXPECT_EQ(refusalOf([&] { (void)Hinge::makeSolid(p, PrintProfile::standard()); }).rfind("knuckles: ", 0), 0u);
}

TEST(PrintInPlaceHingeTests, TheBuilderRefusesCountsAndMeasuresThatLeaveNoHinge) {
  using enum MetricSize;
  const struct {
    Hinge::Parameters parameters;
    std::string refusal;
  } cases[] = {
      {{40, 15, 2.4, 2, 8, 3.5, 2, m3, true}, "knuckles: doit être compris entre 3 et 15 (reçu 2)."},
      {{40, 15, 2.4, 1000000000, 8, 3.5, 2, m3, true}, "knuckles: doit être compris entre 3 et 15 (reçu 1000000000)."},
      {{40, 15, 2.4, 5, 8, 3.5, 5, m3, true}, "screwHoles: doit être compris entre 0 et 4 (reçu 5)."},
      {{40, 15, 2.4, 5, 8, 3.5, -1, m3, true}, "screwHoles: doit être compris entre 0 et 4 (reçu -1)."},
      {{2, 15, 2.4, 15, 8, 3.5, 2, m3, true}, "knuckles: nœuds trop nombreux pour la longueur."},
      {{40, 15, 2.4, 5, 8, 7.6, 2, m3, true}, "pinDiameter: axe aussi large que les nœuds."},
      {{40, 15, 9, 5, 8, 3.5, 2, m3, true}, "thickness: ailes plus épaisses que les nœuds."},
      {{40, 5, 2.4, 5, 8, 3.5, 2, m3, true}, "leafWidth: ailes trop étroites pour les nœuds."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)Hinge::makeSolid(c.parameters, PrintProfile::standard()); }), c.refusal);
  }
}

TEST(PrintInPlaceHingeTests, TheDrawingShowsTheLengthTheLeafTheKnuckleAndThePin) {
  const double xs = -8.04;
  const std::vector<FunctionalDimension> expected = {
      singleDimension(Vector3D{-20, -15, 0}, Vector3D{20, -15, 0}, Axis::x, View::top, "length"),
      FunctionalDimension(Vector3D{20, -15, 0}, Vector3D{20, 0, 0}, Axis::y, {View::top}, 1, false, "leafWidth", true,
                          false, false, std::nullopt, std::nullopt),
      singleDimension(Vector3D{xs, 0, 0}, Vector3D{xs, 0, 8}, Axis::z, View::sectionB, "knuckleDiameter",
                      FunctionalDimension::Symbol::diameter),
      singleDimension(Vector3D{xs, -1.75, 4}, Vector3D{xs, 1.75, 4}, Axis::y, View::sectionB, "pinDiameter",
                      FunctionalDimension::Symbol::diameter),
  };
  const std::vector<FunctionalDimension> dimensions = Hinge::dimensions(example(1), PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The section plane is computed: compared within rounding.
    EXPECT_NEAR(dimensions[i].from.x.value, expected[i].from.x.value, 1e-12) << i;
    EXPECT_NEAR(dimensions[i].to.x.value, expected[i].to.x.value, 1e-12) << i;
    FunctionalDimension placed = dimensions[i];
    placed.from.x = expected[i].from.x;
    placed.to.x = expected[i].to.x;
    EXPECT_EQ(placed, expected[i]) << i;
  }
}

TEST(PrintInPlaceHingeTests, TheDescriptionNamesTheLengthAndTheKnuckles) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(Hinge::shortDescription(example(1)).string(), "Charnière de 40 mm, 5 nœuds");
  EXPECT_EQ(Hinge::shortDescription({62.5, 15, 2.4, 7, 8, 3.5, 2, MetricSize::m3, true}).string(),
            "Charnière de 62,5 mm, 7 nœuds");
}

// "5 nœuds", "vis M4" and "fraisé" land on these fields.
TEST(PrintInPlaceHingeTests, TheRequestKeysFitTheForm) {
  const ParameterSchema schema = Hinge::schema();
  ASSERT_NE(schema.field("knuckles"), nullptr);
  EXPECT_TRUE(std::holds_alternative<Kind::Integer>(schema.field("knuckles")->kind.payload()));
  ASSERT_NE(schema.field("countersunk"), nullptr);
  EXPECT_TRUE(std::holds_alternative<Kind::Toggle>(schema.field("countersunk")->kind.payload()));
  ASSERT_NE(schema.field("screwSize"), nullptr);
  const auto& options = std::get<Kind::Choice>(schema.field("screwSize")->kind.payload()).options;
  EXPECT_TRUE(std::any_of(options.begin(), options.end(), [](const ChoiceOption& o) { return o.id == "M4"; }));
  ParameterValues request = schema.defaults();
  request.set("knuckles", ParameterValue::integer(7));
  request.set("screwSize", ParameterValue::choice("M4"));
  request.set("countersunk", ParameterValue::toggle(true));
  EXPECT_TRUE(schema.validate(request).empty());
  const Hinge::Parameters p = request.decode<Hinge::Parameters>();
  EXPECT_EQ(p.knuckles, 7);
  EXPECT_EQ(p.screwSize, MetricSize::m4);
  EXPECT_TRUE(p.countersunk);
}

}  // namespace printInPlaceHingeTests
}  // namespace zelto
