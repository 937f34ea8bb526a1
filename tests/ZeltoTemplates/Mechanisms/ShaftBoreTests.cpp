// The bore shared by the turning parts: key table, cutters, reach, checks and drawing.

#include "ZeltoTemplates/Mechanisms/ShaftBore.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Building/PrintedHoles.hpp"
#include "ZeltoTemplates/Model/ParameterSchema.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Support/PolygonClipping.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace shaftBoreTests {

using namespace zelto::testing;
using Groove = ShaftBore::HubGroove;
constexpr double pi = std::numbers::pi;

TEST(ShaftBoreTests, TheHubGrooveFollowsTheParallelKeyTable) {
  const struct {
    double bore;
    std::optional<Groove> groove;
  } cases[] = {
      {5.9, std::nullopt},  {6, Groove{2, 1.0}},          {8, Groove{2, 1.0}},   {8.1, Groove{3, 1.4}},
      {10, Groove{3, 1.4}}, {12, Groove{4, 1.8}},         {17, Groove{5, 2.3}},  {22, Groove{6, 2.8}},
      {30, Groove{8, 3.3}}, {38, Groove{10, 3.3}},        {44, Groove{12, 3.3}}, {50, Groove{14, 3.8}},
      {50.1, std::nullopt}, {std::nan(""), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShaftBore::hubGroove(c.bore), c.groove) << c.bore;
  }
}

TEST(ShaftBoreTests, TheReachIsTheHoleOrTheKeyGroovesCorner) {
  const PrintProfile& standard = PrintProfile::standard();
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const struct {
    ShaftBore bore;
    const PrintProfile* profile;
    double reach;
  } cases[] = {
      {{ShaftProfile::round, 5, 0.5}, &standard, 2.5},
      {{ShaftProfile::dFlat, 5, 1}, &standard, 2.5},
      {{ShaftProfile::keyway, 8, 0.5}, &standard, std::hypot(1, 5)},       // 5.099
      {{ShaftProfile::keyway, 10, 0.5}, &standard, std::hypot(1.5, 6.4)},  // 6.573
      {{ShaftProfile::keyway, 5, 0.5}, &standard, 2.5},                    // no key below 6 mm
      {{ShaftProfile::keyway, 8, 0.5}, &widened, std::hypot(1.1, 5.1)},
      {{ShaftProfile::round, 6, 0.5}, &polyholes, 3 / std::cos(pi / 12)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.bore.reach(*c.profile).value, c.reach, 1e-12) << rawValue(c.bore.shaft) << " " << c.bore.bore.value;
  }
  EXPECT_NEAR(ShaftBore({ShaftProfile::keyway, 8, 0.5}).reach(standard).value, 5.099, 5e-4);
  EXPECT_NEAR(ShaftBore({ShaftProfile::keyway, 10, 0.5}).reach(standard).value, 6.573, 5e-4);
}

// The area a bore takes from a plain section, measured on a disc around it.
double cutArea(const ShaftBore& bore, const PrintProfile& profile) {
  const Solid disc = Solid::cylinder(20, 10, Tessellation::standard);
  const Solid cut = disc.subtracting(bore.cutters(11, profile));
  expectPrintableBody(cut, 1);
  return disc.section(5).signedArea().value - cut.section(5).signedArea().value;
}

TEST(ShaftBoreTests, AFlatCutsTheRoundHoleDownToItsDepth) {
  const ShaftBore bore{ShaftProfile::dFlat, 6, 1.5};
  const int sides = static_cast<int>(Tessellation::standard.segmentsForRadius(3));
  const double expected = area(clipped(regularPolygon(sides, 3, 0), 0, 1, 1.5));
  EXPECT_NEAR(cutArea(bore, PrintProfile::standard()), expected, 1e-6);
  // The ideal circle with its segment beyond the flat taken away.
  const double ideal = pi * 9 - (9 * std::acos(0.5) - 1.5 * std::sqrt(6.75));
  EXPECT_NEAR(ideal, 22.747, 5e-4);
  EXPECT_NEAR(expected, ideal, ideal * 5e-3);
  const auto box = bore.cutters(11, PrintProfile::standard()).front().boundingBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->max.y.value, 1.5, 1e-9);
  EXPECT_NEAR(box->min.z.value, -1, 1e-9);
  EXPECT_NEAR(box->max.z.value, 11, 1e-9);
}

TEST(ShaftBoreTests, WithPolyholesTheFlatAndTheKeyCutThePolygonalHole) {
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  // A polyhole of 6 mm has 12 sides, one vertex on +y, its flats touching the circle.
  const PlanePolygon hole = regularPolygon(12, 3 / std::cos(pi / 12), pi / 2);
  EXPECT_NEAR(cutArea({ShaftProfile::dFlat, 6, 1.5}, polyholes), area(clipped(hole, 0, 1, 1.5)), 1e-6);
  // The key groove of an 8 mm bore: 2 wide, reaching 4 + 1 from the axis, less what lies in the hole.
  const PlanePolygon keyHole = regularPolygon(16, 4 / std::cos(pi / 16), pi / 2);
  const double overlap = area(clipped(clipped(clipped(keyHole, 1, 0, 1), -1, 0, 1), 0, -1, 0));
  EXPECT_NEAR(cutArea({ShaftProfile::keyway, 8, 0.5}, polyholes), area(keyHole) + 2 * 5 - overlap, 1e-6);
}

TEST(ShaftBoreTests, AKeywayIsASecondCutterOfTheBatch) {
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  const std::vector<Solid> cutters = ShaftBore{ShaftProfile::keyway, 10, 0.5}.cutters(9, widened);
  ASSERT_EQ(cutters.size(), 2u);
  expectBounds(cutters[1], {-1.6, 0, -1}, {1.6, 5 + 1.4 + 0.1, 9}, 1e-9);
  expectSameVolume(cutters[0], roundHole(10, 10, -1, widened));
  // Below 6 mm no key is cut: the bore stays round.
  const std::vector<Solid> small = ShaftBore{ShaftProfile::keyway, 5, 0.5}.cutters(9, widened);
  ASSERT_EQ(small.size(), 1u);
  expectSameVolume(small[0], roundHole(5, 10, -1, widened));
}

// Parts drawn from sections take the bore's plan instead of its cutters: the same cut.
TEST(ShaftBoreTests, ThePlanOfTheBoreIsTheCuttersSection) {
  const PrintProfile& standard = PrintProfile::standard();
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  for (const PrintProfile* profile : {&standard, &polyholes, &widened}) {
    for (const ShaftBore& bore : {ShaftBore{ShaftProfile::round, 5, 0.5}, ShaftBore{ShaftProfile::dFlat, 6, 1.5},
                                  ShaftBore{ShaftProfile::dFlat, 8, 1}, ShaftBore{ShaftProfile::keyway, 8, 0.5},
                                  ShaftBore{ShaftProfile::keyway, 25, 0.5}, ShaftBore{ShaftProfile::keyway, 5, 0.5}}) {
      SCOPED_TRACE(std::string(rawValue(bore.shaft)) + " " + std::to_string(bore.bore.value) + " " +
                   std::to_string(profile->polyholes) + " " + std::to_string(profile->holeCompensation.value));
      const Profile2D plan(bore.section(*profile));
      EXPECT_TRUE(plan.isSimple());
      EXPECT_NEAR(plan.signedArea().value, cutArea(bore, *profile), 1e-6);
      const Profile2D roundOnly(bore.section(*profile, false));
      if (bore.shaft == ShaftProfile::keyway) {
        EXPECT_NEAR(roundOnly.signedArea().value, cutArea({ShaftProfile::round, bore.bore, 0.5}, *profile), 1e-6);
      }
    }
  }
  EXPECT_EQ(refusalOf([&] {
              (void)ShaftBore({ShaftProfile::dFlat, 6, 7}).section(standard);
            }),
            "flatDepth: le méplat enlève tout l'alésage.");
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -5; });
  EXPECT_EQ(refusalOf([&] {
              (void)ShaftBore({ShaftProfile::round, 5, 0.5}).section(shrinking);
            }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
}

// Drawn from its section, the bore cuts what its cutters cut; flared on the bed, it bevels the
// bore's edge as the kernel's chamfer of the whole bed face does.
TEST(ShaftBoreTests, TheDrawnBoreCutsAsTheCuttersAndFlaresAsTheChamfer) {
  const Solid block = Solid::box(20, 20, 8);
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const struct {
    ShaftBore bore;
    const PrintProfile& profile;
  } cases[] = {
      {{ShaftProfile::round, 5, 0.5}, PrintProfile::standard()},
      {{ShaftProfile::dFlat, 6, 1.5}, polyholes},
      {{ShaftProfile::keyway, 10, 0.5}, PrintProfile::standard()},
  };
  for (const auto& [bore, profile] : cases) {
    SCOPED_TRACE(std::string(rawValue(bore.shaft)));
    // The drawn polygon's corners come from trigonometry of their own: equal to rounding.
    expectVolume(block.subtracting(bore.drawnCutters(9, 0, profile)),
                 block.subtracting(bore.cutters(9, profile)).volume().value, 1e-7);
    expectVolume(chamferingBottom(block, 0.5).subtracting(bore.drawnCutters(9, 0.5, profile)),
                 bore.cutInto(block, {}, 9, 0.5, profile).volume().value, 1e-7);
  }
}

TEST(ShaftBoreTests, ChecksOfTheWallTheFlatAndTheKey) {
  const PrintProfile polyholes = polyholeProfile(0);
  const Lines wall = {"bore: Paroi autour de l'alésage plus fine que deux lignes de buse. (blocking)"};
  const Lines flat = {"flatDepth: Méplat plus profond que le rayon de l'axe. (blocking)"};
  const Lines key = {"shaft: Clavette normalisée à partir d'un axe de 6 mm. (blocking)"};
  const struct {
    ShaftBore bore;
    double limit;
    Lines issues;
    const PrintProfile* profile = &PrintProfile::standard();
  } cases[] = {
      {{ShaftProfile::round, 5, 0.5}, 3.4, {}},    // 0.9 of wall
      {{ShaftProfile::round, 5, 0.5}, 3.2, wall},  // 0.7
      // Ten sides of radius 2.5 reach 2.6287.
      {{ShaftProfile::round, 5, 0.5}, 3.45, {}, &polyholes},
      {{ShaftProfile::round, 5, 0.5}, 3.4, wall, &polyholes},
      {{ShaftProfile::keyway, 8, 0.5}, 5.9, {}},  // 0.801 to the groove's corner
      {{ShaftProfile::keyway, 8, 0.5}, 5.8, wall},
      {{ShaftProfile::dFlat, 5, 2.45}, 10, {}},
      {{ShaftProfile::dFlat, 5, 2.5}, 10, flat},
      {{ShaftProfile::round, 5, 2.5}, 10, {}},  // the depth of a flat the shaft does not have
      {{ShaftProfile::keyway, 6, 0.5}, 10, {}},
      {{ShaftProfile::keyway, 5, 0.5}, 10, key},
      {{ShaftProfile::dFlat, 5, 3}, 3, {wall[0], flat[0]}},  // every rule, in order
      {{ShaftProfile::keyway, 5, 0.5}, 3, {wall[0], key[0]}},
  };
  for (const auto& c : cases) {
    std::vector<ValidationIssue> issues;
    c.bore.appendIssues(c.limit, *c.profile, issues);
    EXPECT_EQ(issueLines(issues), c.issues) << rawValue(c.bore.shaft) << " " << c.bore.bore.value << " " << c.limit;
  }
}

TEST(ShaftBoreTests, TheFieldsShowTheFlatOnlyForADShaft) {
  const ParameterSchema schema(ShaftBore::fields({1, 50}, 0.1, 5, ShaftProfile::round, 0.5));
  ASSERT_EQ(schema.fields.size(), 3u);
  for (const ParameterField& field : schema.fields) {
    EXPECT_EQ(field.section, LocalizedText("Alésage")) << field.key;
  }
  const auto& choice = std::get<ParameterField::Kind::Choice>(schema.fields[0].kind.payload());
  EXPECT_EQ(choice.options,
            (std::vector<ChoiceOption>{{"round", "Rond"}, {"dFlat", "À méplat"}, {"keyway", "À clavette"}}));
  for (const ShaftProfile shaft : allShaftProfiles) {
    ParameterValues values = schema.defaults();
    values.set("shaft", ParameterValue::choice(std::string(rawValue(shaft))));
    EXPECT_EQ(schema.fields[2].isVisible(values), shaft == ShaftProfile::dFlat) << rawValue(shaft);
    EXPECT_TRUE(schema.validate(values).empty());
  }
}

TEST(ShaftBoreTests, TheDrawingGivesTheNominalBoreInSection) {
  const FunctionalDimension expected =
      singleDimension(Vector3D{-4, 0, 5}, Vector3D{4, 0, 5}, FunctionalDimension::Axis::x,
                      FunctionalDimension::View::sectionA, "bore", FunctionalDimension::Symbol::diameter);
  EXPECT_EQ(ShaftBore({ShaftProfile::keyway, 8, 0.5}).dimension(5), expected);
}

}  // namespace shaftBoreTests
}  // namespace zelto
