// The spur gear: form, measures, involute outline, meshing of two gears, rules, drawing and text.

#include "ZeltoTemplates/Mechanisms/SpurGear.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace spurGearTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
using Symbol = FunctionalDimension::Symbol;
constexpr double pi = std::numbers::pi;

SpurGear::Parameters example(std::size_t number) { return SpurGear::examples().at(number - 1); }

TEST(SpurGearTests, TheFormInItsSectionsWithTheFirstExampleAsDefaults) {
  const ParameterSchema schema = SpurGear::schema();
  const Lines expected = {"teeth Dents Denture",
                          "module Module Denture",
                          "pressureAngle Angle de pression Denture",
                          "thickness Épaisseur Denture",
                          "shaft Axe Alésage",
                          "bore Diamètre de l'axe Alésage",
                          "flatDepth Profondeur du méplat Alésage",
                          "hub Moyeu Moyeu",
                          "hubDiameter Diamètre du moyeu Moyeu",
                          "hubHeight Hauteur du moyeu Moyeu"};
  EXPECT_EQ(fieldsWithSections(schema), expected);
  EXPECT_EQ(defaultParameters<SpurGear>(), example(1));
  ParameterValues values = schema.defaults();
  EXPECT_FALSE(schema.fields[8].isVisible(values));
  values.set("hub", ParameterValue::toggle(true));
  EXPECT_TRUE(schema.fields[8].isVisible(values));
  EXPECT_TRUE(schema.fields[9].isVisible(values));
}

TEST(SpurGearTests, TheMeasuresOfTheDefaults) {
  const SpurGear::Metrics m = SpurGear::metrics(example(1), PrintProfile::standard());
  EXPECT_DOUBLE_EQ(m.pitchRadius.value, 15);
  EXPECT_NEAR(m.baseRadius.value, 14.0954, 5e-5);
  EXPECT_DOUBLE_EQ(m.tipRadius.value, 16.5);
  EXPECT_DOUBLE_EQ(m.rootRadius.value, 13.125);
  EXPECT_NEAR(m.pitchThickness.value, 2.2498, 5e-5);
  EXPECT_NEAR(m.baseHalfAngle, 0.08990, 5e-6);
  EXPECT_NEAR(m.tipHalfAngle, 0.02804, 5e-6);
  EXPECT_NEAR(m.tipLand.value, 0.9253, 5e-5);
  const double lands[] = {1.029, 0.752, 0.676};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(SpurGear::metrics(example(i + 2), PrintProfile::standard()).tipLand.value, lands[i], 5e-4);
  }
}

// The section of the ideal gear: the root disc and z teeth whose width at radius r is 2 ψ(r) r,
// integrated by Simpson's rule.
double idealSectionArea(const SpurGear::Parameters& p) {
  const SpurGear::Metrics m = SpurGear::metrics(p, PrintProfile::standard());
  const auto psi = [&](double r) {
    return r <= m.baseRadius.value
               ? m.baseHalfAngle
               : m.baseHalfAngle - (std::tan(std::acos(m.baseRadius.value / r)) - std::acos(m.baseRadius.value / r));
  };
  const double rf = m.rootRadius.value;
  const double ra = m.tipRadius.value;
  const int steps = 2000;
  const double h = (ra - rf) / steps;
  double sum = 0;
  for (int i = 0; i <= steps; ++i) {
    const double r = rf + i * h;
    const double weight = (i == 0 || i == steps) ? 1 : (i % 2 == 1 ? 4 : 2);
    sum += weight * 2 * psi(r) * r;
  }
  return pi * rf * rf + static_cast<double>(p.teeth) * sum * h / 3;
}

TEST(SpurGearTests, TheOutlineFollowsTheInvoluteTeeth) {
  const PrintProfile& standard = PrintProfile::standard();
  const Profile2D outline = SpurGear::outline(example(1), standard);
  ASSERT_EQ(outline.contours.size(), 1u);
  EXPECT_TRUE(outline.isSimple());
  // 9 points per flank, the tip, the foot of each radial flank and the root point, for each tooth.
  EXPECT_EQ(outline.contours[0].size(), 20u * 22);
  EXPECT_NEAR(outline.signedArea().value, 682.11, 5e-3);
  const double ideal = idealSectionArea(example(1));
  EXPECT_NEAR(ideal, 682.59, 5e-3);
  EXPECT_NEAR(outline.signedArea().value, ideal, ideal * 1e-3);
  const double areas[] = {2787.57, 428.78, 2798.47};
  for (std::size_t i = 0; i < 3; ++i) {
    const Profile2D other = SpurGear::outline(example(i + 2), standard);
    EXPECT_TRUE(other.isSimple());
    EXPECT_NEAR(other.signedArea().value, areas[i], 5e-3) << "example " << i + 2;
  }
  // Where the root circle lies above the base circle the flank starts on it: no radial foot.
  EXPECT_EQ(SpurGear::outline(example(4), standard).contours[0].size(), 60u * 20);
}

TEST(SpurGearTests, TheDefaultGearIsItsOutlineExtrudedAndBored) {
  const Solid gear = SpurGear::makeSolid(example(1), PrintProfile::standard());
  expectPrintableBody(gear, 1);
  const double area = SpurGear::outline(example(1), PrintProfile::standard()).signedArea().value;
  expectVolume(gear, 8 * (area - standardCircleArea(2.5)), 1e-6);
  EXPECT_NEAR(gear.volume().value, 5300.6, 0.05);
  // Tooth 0's tip point lies on +x.
  const auto box = gear.boundingBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->max.x.value, 16.5);
  EXPECT_NEAR(box->min.z.value, 0, 1e-12);
  EXPECT_NEAR(box->max.z.value, 8, 1e-12);
}

TEST(SpurGearTests, TheHubStandsOnTheTopFaceBoredWithTheGear) {
  // Example 4: 60 teeth of module 1, 6 thick, a hub of 20 rising 8 above, an 8 mm bore.
  const Solid gear = SpurGear::makeSolid(example(4), PrintProfile::standard());
  expectPrintableBody(gear, 1);
  const double area = SpurGear::outline(example(4), PrintProfile::standard()).signedArea().value;
  expectVolume(gear, 6 * (area - standardCircleArea(4)) + 8 * (standardCircleArea(10) - standardCircleArea(4)), 1e-6);
  expectBounds(gear, {-31, -31, 0}, {31, 31, 14}, 1e-3);
  // Example 2's D bore leaves one body; example 3's keyway too.
  expectPrintableBody(SpurGear::makeSolid(example(2), PrintProfile::standard()), 1);
  expectPrintableBody(SpurGear::makeSolid(example(3), PrintProfile::standard()), 1);
}

// The outline turned by `angle` and moved along x.
std::vector<Point2D> placed(const Profile2D& outline, double angle, double x) {
  std::vector<Point2D> points;
  for (const Point2D& p : outline.contours[0]) {
    points.push_back({x + p.x.value * std::cos(angle) - p.y.value * std::sin(angle),
                      p.x.value * std::sin(angle) + p.y.value * std::cos(angle)});
  }
  return points;
}

double distanceToSegment(Point2D p, Point2D a, Point2D b) {
  const double dx = (b.x - a.x).value;
  const double dy = (b.y - a.y).value;
  const double t = std::clamp(((p.x - a.x).value * dx + (p.y - a.y).value * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot((p.x - a.x).value - t * dx, (p.y - a.y).value - t * dy);
}

// The smallest distance between two disjoint polygons: from a vertex of one to an edge of the other.
double gapBetween(const std::vector<Point2D>& a, const std::vector<Point2D>& b) {
  double gap = std::numeric_limits<double>::infinity();
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<Point2D>& from = pass == 0 ? a : b;
    const std::vector<Point2D>& to = pass == 0 ? b : a;
    for (const Point2D& p : from) {
      for (std::size_t i = 0; i < to.size(); ++i) {
        gap = std::min(gap, distanceToSegment(p, to[i], to[(i + 1) % to.size()]));
      }
    }
  }
  return gap;
}

// Gear 1 (20 teeth) on the axis and gear 2 (40 teeth) at the standard centre distance, turned so
// that a space faces tooth 0, driven together over one pitch of gear 1.
TEST(SpurGearTests, TwoGearsMeshAtTheStandardDistanceWithHalfTheClearanceEachSide) {
  const PrintProfile& standard = PrintProfile::standard();
  const PrintProfile tight = profileWith([](PrintProfile& p) { p.fitClearance = 0; });
  const Solid gear1 = SpurGear::makeSolid(example(1), standard);
  const Solid gear2 = SpurGear::makeSolid(example(2), standard);
  const double start = pi + pi / 40;
  double tightest = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("phase " + std::to_string(i));
    const double phi = i * (2 * pi / 20) / 12;
    const double degrees = 180 / pi;
    const Solid overlap = gear1.rotated(0, 0, phi * degrees)
                              .intersection(gear2.rotated(0, 0, (start - phi / 2) * degrees).translated(45, 0, 0));
    EXPECT_TRUE(overlap.isEmpty() || overlap.volume().value < 1e-9);
    const double gap = gapBetween(placed(SpurGear::outline(example(1), standard), phi, 0),
                                  placed(SpurGear::outline(example(2), standard), start - phi / 2, 45));
    EXPECT_NEAR(gap, 0.1, 0.01);
    tightest = std::min(tightest, gapBetween(placed(SpurGear::outline(example(1), tight), phi, 0),
                                             placed(SpurGear::outline(example(2), tight), start - phi / 2, 45)));
  }
  EXPECT_LT(tightest, 0.005);
  // Brought 0.4 closer, the teeth run into each other.
  const Solid overlap = gear1.intersection(gear2.rotated(0, 0, start * 180 / pi).translated(44.6, 0, 0));
  EXPECT_GT(overlap.volume().value, 0.1);
}

SpurGear::Parameters gearWith(std::int64_t teeth, double module, double angle) {
  SpurGear::Parameters p = example(1);
  p.teeth = teeth;
  p.module_ = module;
  p.pressureAngle = angle;
  p.bore = 1;
  return p;
}

TEST(SpurGearTests, RulesOfTheTeethTheBoreAndTheHub) {
  const std::string pointed = "teeth: Dents pointues : ajoutez des dents ou réduisez l'angle de pression. (blocking)";
  const std::string fine = "module: Sommet des dents plus fin que la buse : augmentez le module. (warning)";
  const std::string few =
      "teeth: Peu de dents pour cet angle de pression : risque d'interférence à l'engrènement. (warning)";
  const std::string wall = "bore: Paroi autour de l'alésage plus fine que deux lignes de buse. (blocking)";
  const std::string hubWall = "hubDiameter: Paroi autour de l'alésage plus fine que deux lignes de buse. (blocking)";
  const std::string wide = "hubDiameter: Moyeu plus large que le pied des dents. (blocking)";
  const std::string key = "shaft: Clavette normalisée à partir d'un axe de 6 mm. (blocking)";
  SpurGear::Parameters bigHub = example(1);
  bigHub.hub = true;
  bigHub.hubDiameter = 60;
  SpurGear::Parameters thinHub = example(2);
  thinHub.hubDiameter = 6.5;  // 3.25 around a reach of 2.5
  SpurGear::Parameters smallKey = example(1);
  smallKey.shaft = ShaftProfile::keyway;
  SpurGear::Parameters eightKey = smallKey;
  eightKey.bore = 8;
  // Every rule that holds, in the table's order.
  SpurGear::Parameters everything = gearWith(8, 1, 28);  // tip land 0.095, 8 sin² 28° = 1.76
  everything.bore = 6;                                   // a reach of 3 on a root radius of 2.75
  everything.hub = true;
  everything.hubDiameter = 6.2;
  SpurGear::Parameters wideBore = example(1);
  wideBore.bore = 25;  // 12.5 against a root radius of 13.125
  const struct {
    SpurGear::Parameters parameters;
    Lines issues;
  } cases[] = {
      {example(1), {}},
      {example(2), {}},
      {example(3), {}},
      {example(4), {}},
      {gearWith(8, 0.5, 30), {pointed}},  // tip land -0.071
      {gearWith(8, 1, 30), {fine}},       // 0.0024
      {gearWith(17, 1.5, 20), {few}},     // 17 < 17.097
      {gearWith(18, 1.5, 20), {}},
      {gearWith(11, 1.5, 25), {few}},
      {gearWith(12, 1.5, 25), {}},
      {bigHub, {wide}},
      {thinHub, {hubWall}},
      {smallKey, {key}},
      {eightKey, {}},
      {wideBore, {wall}},
      {everything, {fine, few, wall, hubWall, wide}},
  };
  for (const auto& c : cases) {
    const SpurGear::Parameters& p = c.parameters;
    EXPECT_EQ(issueLines(p.validationIssues(PrintProfile::standard())), c.issues)
        << p.teeth << " " << p.module_.value << " " << p.pressureAngle.value << " " << p.bore.value;
  }
  // An 8 mm keyway is cut with its 2 × 1 groove.
  expectPrintableBody(SpurGear::makeSolid(eightKey, PrintProfile::standard()), 1);
  EXPECT_EQ(ShaftBore::hubGroove(8), (ShaftBore::HubGroove{2, 1}));
}

SpurGear::Parameters changed(void (*change)(SpurGear::Parameters&)) {
  SpurGear::Parameters p = example(1);
  change(p);
  return p;
}

TEST(SpurGearTests, TheBuilderRefusesCountsAndPointedTeeth) {
  const PrintProfile& standard = PrintProfile::standard();
  const struct {
    SpurGear::Parameters parameters;
    std::string refusal;
  } cases[] = {
      {gearWith(7, 1.5, 20), "teeth: doit être compris entre 8 et 150 (reçu 7)."},
      {gearWith(151, 1.5, 20), "teeth: doit être compris entre 8 et 150 (reçu 151)."},
      {gearWith(-1000000000000, 1.5, 20), "teeth: doit être compris entre 8 et 150 (reçu -1000000000000)."},
      {gearWith(8, 0.5, 30), "teeth: dents pointues : ajoutez des dents ou réduisez l'angle de pression."},
      {gearWith(20, 1.5, 90), "pressureAngle: doit être compris entre 0° et 90° exclus."},
      {changed([](SpurGear::Parameters& p) { p.bore = 26.25; }), "bore: alésage plus large que le pied des dents."},
      {gearWith(20, std::nan(""), 20), "module: doit être strictement positif (reçu nan mm)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)SpurGear::makeSolid(c.parameters, standard); }), c.refusal);
  }
  // A clearance wider than the teeth leaves nothing to print.
  const PrintProfile loose = profileWith([](PrintProfile& p) { p.fitClearance = 3; });
  EXPECT_EQ(refusalOf([&] { (void)SpurGear::makeSolid(example(1), loose); }),
            "teeth: dents pointues : ajoutez des dents ou réduisez l'angle de pression.");
}

// A wide edge radius is bounded by the part's own measures: the bevel stays under the first change
// of section, and a key groove is cut through it.
TEST(SpurGearTests, TheDefaultsAndAKeyedBoreTakeAWideBevel) {
  const PrintProfile rounded = profileWith([](PrintProfile& p) { p.edgeRadius = 5; });
  for (const SpurGear::Parameters& p : {defaultParameters<SpurGear>(), example(3)}) {
    SCOPED_TRACE(rawValue(p.shaft));
    const SpurGear::Metrics m = SpurGear::metrics(p, rounded);
    const double bevel = std::min(std::min({0.15 * p.module_.value, m.tipLand.value / 4}), 5.0);
    expectBevelBoundedTo<SpurGear>(p, rounded, bevel);
  }
  expectBevelIsTheKernelChamfer<SpurGear>(defaultParameters<SpurGear>(), 0.2);
}

TEST(SpurGearTests, TheDrawingShowsTheCirclesTheThicknessTheBoreAndTheHub) {
  const PrintProfile& standard = PrintProfile::standard();
  const std::vector<FunctionalDimension> expected = {
      singleDimension(Vector3D{-31.5, 0, 8}, Vector3D{31.5, 0, 8}, Axis::x, View::top, "module", Symbol::diameter),
      singleDimension(Vector3D{-30, 0, 8}, Vector3D{30, 0, 8}, Axis::x, View::top, "teeth", Symbol::diameter, true),
      singleDimension(Vector3D{31.5, 0, 0}, Vector3D{31.5, 0, 8}, Axis::z, View::front, "thickness"),
      singleDimension(Vector3D{-2.5, 0, 7}, Vector3D{2.5, 0, 7}, Axis::x, View::sectionA, "bore", Symbol::diameter),
      singleDimension(Vector3D{-7, 0, 14}, Vector3D{7, 0, 14}, Axis::x, View::top, "hubDiameter", Symbol::diameter),
      singleDimension(Vector3D{7, 0, 8}, Vector3D{7, 0, 14}, Axis::z, View::front, "hubHeight"),
  };
  EXPECT_EQ(SpurGear::dimensions(example(2), standard), expected);
  const std::vector<FunctionalDimension> withoutHub = SpurGear::dimensions(example(1), standard);
  ASSERT_EQ(withoutHub.size(), 4u);
  EXPECT_EQ(withoutHub[3].from.z, 4);
  EXPECT_EQ(SpurGear::sectionPlane(example(1), standard), Millimeters(0));
}

TEST(SpurGearTests, TheDescriptionNamesTeethAndModule) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(SpurGear::shortDescription(example(1)).string(), "Engrenage 20 dents, module 1,5");
  EXPECT_EQ(SpurGear::shortDescription(example(4)).string(), "Engrenage 60 dents, module 1");
}

// The keys a request sets on a gear mean what the request says.
TEST(SpurGearTests, TheRequestKeysFitTheForm) {
  const ParameterSchema schema = SpurGear::schema();
  ASSERT_NE(schema.field("teeth"), nullptr);
  EXPECT_EQ(schema.field("teeth")->kind.valueCase(), ParameterValue::Case::integer);
  ASSERT_NE(schema.field("module"), nullptr);
  EXPECT_EQ(schema.field("module")->kind.valueCase(), ParameterValue::Case::length);
  ASSERT_NE(schema.field("shaft"), nullptr);
  const auto& shafts = std::get<ParameterField::Kind::Choice>(schema.field("shaft")->kind.payload()).options;
  EXPECT_NE(std::find(shafts.begin(), shafts.end(), ChoiceOption("dFlat", "")), shafts.end());
  ParameterValues request = schema.defaults();
  request.set("teeth", ParameterValue::integer(20));
  request.set("module", ParameterValue::length(1.5));
  request.set("shaft", ParameterValue::choice("dFlat"));
  EXPECT_TRUE(schema.validate(request).empty());
  EXPECT_EQ(request.decode<SpurGear::Parameters>().module_, Millimeters(1.5));
}

}  // namespace spurGearTests
}  // namespace zelto
