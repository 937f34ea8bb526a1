// The cable guide: the duct's section and lips, the screw holes along the floor, its rules,
// the slot's dimension and the bottom bevel.

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "ZeltoTemplates/Fixings/CableGuide.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace cableGuideTests {

using namespace zelto::testing;

TEST(CableGuideTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<CableGuide>(), (CableGuide::Parameters{6, 3, 40, 2, 2, MetricSize::m3}));
  EXPECT_EQ(CableGuide::examples().front(), defaultParameters<CableGuide>());
}

TEST(CableGuideTests, TheFirstExampleHasTheMeasuresOfItsSection) {
  const CableGuide::Parameters p = CableGuide::examples()[0];
  EXPECT_EQ(p.innerWidth(), Millimeters(19));
  EXPECT_EQ(p.outerWidth(), Millimeters(23));
  EXPECT_NEAR(p.height().value, 18.4, 1e-12);
  const auto dimensions = CableGuide::dimensions(p, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 1u);
  EXPECT_NEAR(dimensions[0].value().value, 4.2, 1e-12);
  EXPECT_NEAR(dimensions[0].from.x.value, -2.1, 1e-12);
  EXPECT_EQ(dimensions[0].from.y, Millimeters(-20));
  EXPECT_NEAR(dimensions[0].to.z.value, 18.4, 1e-12);
  EXPECT_EQ(dimensions[0].axis, FunctionalDimension::Axis::x);
  EXPECT_EQ(dimensions[0].parameter, std::nullopt);
}

// The outer rectangle less the cable room, the space under the lips and the slot between them.
double sectionArea(const CableGuide::Parameters& p) {
  const double d = p.cableDiameter.value, w = p.wallThickness.value, wi = p.innerWidth().value;
  const double run = (wi - 0.7 * d) / 2;
  return p.outerWidth().value * p.height().value - (wi * (d + 1) + (wi + 0.7 * d) / 2 * run + 0.7 * d * w);
}

TEST(CableGuideTests, EachScrewHoleAddsAHandleThroughTheFloor) {
  for (const CableGuide::Parameters& p : CableGuide::examples()) {
    SCOPED_TRACE(p.cables);
    const Solid duct = CableGuide::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(duct, static_cast<int>(p.screwHoles));
    const double half = p.outerWidth().value / 2;
    expectBounds(duct, {-half, -p.length / 2, 0}, {half, p.length / 2, p.height()}, 1e-9);
    const double holes =
        static_cast<double>(p.screwHoles) * standardCircleArea(p.holeDiameter().value / 2) * p.wallThickness.value;
    expectVolume(duct, sectionArea(p) * p.length.value - holes, 1e-9);
  }
}

TEST(CableGuideTests, HolesSpreadFromOneAndAHalfHolesInsideTheEnds) {
  const struct {
    CableGuide::Parameters parameters;
    double outermost;  // y of the last hole's centre
  } cases[] = {
      {{6, 3, 40, 2, 2, MetricSize::m3}, 14.9},
      {{4, 1, 20, 1.6, 1, MetricSize::m3}, 0},    // a single hole in the middle
      {{6, 3, 20.4, 2, 2, MetricSize::m3}, 5.1},  // at the length rule's limit: 3 holes apart
  };
  for (const auto& c : cases) {
    const CableGuide::Parameters& p = c.parameters;
    SCOPED_TRACE(p.length.value);
    const Solid duct = CableGuide::makeSolid(p, PrintProfile::standard());
    // What the floor lacks is the holes.
    const Solid floor = Solid::box(p.outerWidth(), p.length, p.wallThickness);
    const Solid holes = floor.subtracting(duct);
    const double r = p.holeDiameter().value / 2;
    expectBounds(holes, {-r, -c.outermost - r, 0}, {r, c.outermost + r, p.wallThickness}, 1e-6);
  }
}

TEST(CableGuideTests, TheLengthRuleComesBeforeTheWallRule) {
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.8; });
  const Lines tooShort = {"length: Goulotte trop courte pour ses trous de vis. (blocking)"};
  const Lines thinWall = {"wallThickness: Paroi plus fine que deux lignes de buse. (warning)"};
  const struct {
    CableGuide::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {{6, 3, 40, 2, 2, MetricSize::m3}, PrintProfile::standard(), {}},
      {{6, 3, 20.4, 2, 2, MetricSize::m3}, PrintProfile::standard(), {}},
      {{6, 3, 20, 2, 2, MetricSize::m3}, PrintProfile::standard(), tooShort},
      {{6, 3, 10, 2, 0, MetricSize::m8}, PrintProfile::standard(), {}},  // glued: no length rule
      {{6, 3, 20, 1.5, 2, MetricSize::m3}, wideNozzle, tooShort},
      {{6, 3, 40, 1.5, 2, MetricSize::m3}, wideNozzle, thinWall},
      {{6, 3, 40, 1.6, 2, MetricSize::m3}, wideNozzle, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.length.value << " " << c.parameters.wallThickness.value;
  }
  // The warning still builds.
  expectPrintableBody(CableGuide::makeSolid({6, 3, 40, 1.5, 2, MetricSize::m3}, wideNozzle), 2);
}

// The M3 hole (Ø 3.4) widened and cut as a polyhole: inside the 2.7 mm to the sides of a floor
// 5.4 mm wide, and inside the 5.1 mm (one and a half holes) to the ends.
TEST(CableGuideTests, TheCompensatedHoleMustLeaveAWallAcrossTheFloorAndAtTheEnds) {
  const std::string floor = "screwSize: Fond percé par le trou compensé. (blocking)";
  const std::string end = "length: Goulotte percée par le trou compensé. (blocking)";
  const CableGuide::Parameters narrow{2, 1, 40, 1.2, 2, MetricSize::m3};
  const CableGuide::Parameters duct{6, 3, 40, 2, 2, MetricSize::m3};
  const PrintProfile round = profileWith([](PrintProfile& p) { p.holeCompensation = 6.75; });
  const struct {
    CableGuide::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      // Ten sides of radius 2.6 reach 2.7338; of radius 2.5, 2.6287.
      {narrow, polyholeProfile(1.8), {floor}},
      {narrow, polyholeProfile(1.6), {}},
      // Twenty sides of radius 5.075 reach 5.1383; of radius 5, 5.0623; a circle 5.075.
      {duct, polyholeProfile(6.75), {end}},
      {duct, polyholeProfile(6.6), {}},
      {duct, round, {}},
      // One hole sits in the middle, 20 mm from either end.
      {{6, 3, 40, 2, 1, MetricSize::m3}, polyholeProfile(6.75), {}},
      {{6, 3, 40, 2, 0, MetricSize::m3}, polyholeProfile(30), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.cableDiameter.value << " " << c.parameters.screwHoles << " "
        << c.profile.holeCompensation.value;
  }
  // Cut across, the floor still hangs from the side walls above the hole, which only opens in the
  // duct's sides: the same body of the same genus, so only the sound side is built.
  expectPrintableBody(CableGuide::makeSolid(narrow, polyholeProfile(1.6)), 2);
  expectHoleWallLimit<CableGuide>(duct, polyholeProfile(6.6), polyholeProfile(6.75), end, 2);
}

TEST(CableGuideTests, TheScrewSizeIsShownOnlyWithHoles) {
  const ParameterSchema schema = CableGuide::schema();
  const ParameterField& screw = schema.fields.back();
  ASSERT_EQ(screw.key, "screwSize");
  ASSERT_TRUE(screw.visibility.has_value());
  EXPECT_EQ(screw.visibility->key, "screwHoles");
  EXPECT_EQ(screw.visibility->values,
            (std::unordered_set<ParameterValue>{ParameterValue::integer(1), ParameterValue::integer(2),
                                                ParameterValue::integer(3), ParameterValue::integer(4)}));
}

TEST(CableGuideTests, TheDescriptionCountsTheCables) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(CableGuide::shortDescription(CableGuide::examples()[0]).string(), "Guide pour 3 câbles de 6 mm");
  EXPECT_EQ(CableGuide::shortDescription({6.5, 1, 40, 2, 0, MetricSize::m3}).string(), "Guide pour 1 câbles de 6,5 mm");
}

TEST(CableGuideTests, RefusalsNameTheirCause) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -3.4; });
  const struct {
    CableGuide::Parameters parameters;
    PrintProfile profile;
    std::string refusal;
  } cases[] = {
      {{6, 3, 40, 2, 2, MetricSize::m3}, shrinking, "diameter: doit être strictement positif (reçu 0.0 mm)."},
      {{6, 3, 40, 2, 0, MetricSize::m3}, shrinking, ""},  // no hole, no check
      {{6, 0, 40, 2, 2, MetricSize::m3}, PrintProfile::standard(), "cables: doit être compris entre 1 et 8 (reçu 0)."},
      {{6, 9, 40, 2, 2, MetricSize::m3}, PrintProfile::standard(), "cables: doit être compris entre 1 et 8 (reçu 9)."},
      {{6, 3, 40, 2, -1, MetricSize::m3},
       PrintProfile::standard(),
       "screwHoles: doit être compris entre 0 et 4 (reçu -1)."},
      {{6, 3, 40, 2, 5, MetricSize::m3},
       PrintProfile::standard(),
       "screwHoles: doit être compris entre 0 et 4 (reçu 5)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)CableGuide::makeSolid(c.parameters, c.profile); }), c.refusal);
  }
}

const ChamferCase chamferCases[] = {
    {"duct limited by half its wall",
     [] {
       return CableGuide::makeSolid({6, 3, 40, 2, 2, MetricSize::m3}, edgeRadius(3));
     },
     1, 1.5, 2},
    {"duct with a small edge radius",
     [] {
       return CableGuide::makeSolid({5, 2, 30, 2, 0, MetricSize::m3}, edgeRadius(0.4));
     },
     0.4, 1.5, 0},
    {"sharp duct",
     [] {
       return CableGuide::makeSolid({6, 3, 40, 2, 2, MetricSize::m3}, edgeRadius(0));
     },
     0, 1.5, 2},
};

class CableGuideChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(CableGuideChamferTests, TheDistanceIsTheEdgeRadiusBoundedByTheFloor) { expectBoundedChamfer(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CableGuides, CableGuideChamferTests, ::testing::ValuesIn(chamferCases), chamferCaseName);

}  // namespace cableGuideTests
}  // namespace zelto
