// The insert bosses: plate and row, blind holes from the insert table, rules, drawing and text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Fixings/InsertBoss.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace insertBossTests {

using namespace zelto::testing;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;

TEST(InsertBossTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<InsertBoss>(), (InsertBoss::Parameters{MetricSize::m3, 2, 20, 8, 2.4}));
  EXPECT_EQ(InsertBoss::examples().front(), defaultParameters<InsertBoss>());
}

TEST(InsertBossTests, TheSpacingIsShownOnlyForARow) {
  const ParameterSchema schema = InsertBoss::schema();
  ParameterValues values = schema.defaults();
  for (std::int64_t bosses = 1; bosses <= 6; ++bosses) {
    values.set("bosses", ParameterValue::integer(bosses));
    EXPECT_EQ(schema.fields[2].isVisible(values), bosses >= 2) << bosses;
  }
}

// Plate and bosses joined, less the blind holes: the volume by parts.
double expectedVolume(const InsertBoss::Parameters& p, double plateWidth, double plateDepth) {
  const HeatSetInsertHole insert = ReferenceTables::heatSetInsertHole(p.screwSize);
  const double boss = (insert.holeDiameter + 2 * insert.minimumWallThickness).value / 2;
  const double n = static_cast<double>(p.bosses);
  const double plate =
      Profile2D::roundedRectangle(plateWidth, plateDepth, 3, Tessellation::standard).signedArea().value;
  return plate * p.baseThickness.value + n * standardCircleArea(boss) * p.bossHeight.value -
         n * standardCircleArea(insert.holeDiameter.value / 2) * (insert.insertLength.value + 1);
}

TEST(InsertBossTests, BossesStandInARowOnAPlateWithBlindHoles) {
  const struct {
    InsertBoss::Parameters parameters;
    double plateWidth, plateDepth, top;
    double axes[4];
  } cases[] = {
      {{MetricSize::m3, 2, 20, 8, 2.4}, 35.2, 15.2, 10.4, {-10, 10}},
      {{MetricSize::m4, 4, 25, 10, 3}, 92.8, 17.8, 13, {-37.5, -12.5, 12.5, 37.5}},
      {{MetricSize::m2, 1, 20, 4, 2}, 13.8, 13.8, 6, {0}},
      {{MetricSize::m8, 1, 5, 12, 3}, 24.3, 24.3, 15, {0}},
  };
  for (const auto& c : cases) {
    const InsertBoss::Parameters& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.screwSize)) + " × " + std::to_string(p.bosses));
    const Solid part = InsertBoss::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(part, 0);
    expectVolume(part, expectedVolume(p, c.plateWidth, c.plateDepth), 1e-6);
    expectBounds(part, {-c.plateWidth / 2, -c.plateDepth / 2, 0}, {c.plateWidth / 2, c.plateDepth / 2, c.top}, 1e-8);

    // Just under the top every boss is a ring around its hole; under the hole's floor it is solid.
    const HeatSetInsertHole insert = ReferenceTables::heatSetInsertHole(p.screwSize);
    const double floor = c.top - insert.insertLength.value - 1;
    const std::size_t n = static_cast<std::size_t>(p.bosses);
    EXPECT_EQ(part.section(c.top - 0.1).contours.size(), 2 * n);
    EXPECT_EQ(part.section(floor - 0.1).contours.size(), floor - 0.1 < p.baseThickness.value ? 1u : n);
    for (std::size_t i = 0; i < n; ++i) {
      const double x = c.axes[i];
      // Open on the boss's axis out to nearly its nominal radius, material just beyond the boss's
      // wall.
      const double r = insert.holeDiameter.value / 2;
      const Solid inside = Solid::box(2 * r - 0.1, 0.02, 0.1).translated(x, 0, c.top - 0.5);
      EXPECT_NEAR(part.intersection(inside).volume().value, 0, 1e-9) << x;
      const Solid wall = Solid::box(0.02, 0.02, 0.1).translated(x + r + 0.05, 0, c.top - 0.5);
      EXPECT_NEAR(part.intersection(wall).volume().value, wall.volume().value, 1e-9) << x;
    }
  }
}

TEST(InsertBossTests, TheHoleLeavesFourLayersAndNeighboursAMillimetre) {
  const PrintProfile standard = PrintProfile::standard();
  const Lines tooLow = {"bossHeight: Bossage moins haut que l'insert qu'il reçoit. (blocking)"};
  const Lines touching = {"spacing: Bossages trop rapprochés : ils se touchent. (blocking)"};
  const struct {
    InsertBoss::Parameters parameters;
    Lines issues;
  } cases[] = {
      {{MetricSize::m3, 2, 20, 5, 2.5}, {}},  // 7.5 − 0.8 = 6.7, exactly the hole's depth
      {{MetricSize::m3, 2, 20, 5, 2.4}, tooLow},  {{MetricSize::m8, 2, 20, 11.5, 3}, {}},  // 14.5 mm tall
      {{MetricSize::m8, 2, 20, 11.4, 3}, tooLow}, {{MetricSize::m3, 2, 8.2, 8, 2.4}, {}},
      {{MetricSize::m3, 2, 8, 8, 2.4}, touching}, {{MetricSize::m3, 1, 5, 8, 2.4}, {}},  // no neighbour
      {{MetricSize::m3, 3, 5, 2, 1.2}, tooLow},  // only the first rule that holds
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(standard)), c.issues)
        << rawValue(c.parameters.screwSize) << " " << c.parameters.spacing.value << " " << c.parameters.bossHeight.value
        << " " << c.parameters.baseThickness.value;
  }
  // The nominal hole sets the limits, whatever the profile widens it by.
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.4; });
  const InsertBoss::Parameters closest{MetricSize::m3, 2, 8.2, 8, 2.4};
  EXPECT_TRUE(closest.validationIssues(widened).empty());
}

// The M3 insert's Ø 4 hole in its Ø 7.2 boss, whose 56 flats lie 3.5908 from the axis: widened by
// 3.05 as a polyhole of 14 sides it reaches 3.6157; by 2.95, 3.5644; as a circle, 3.525.
TEST(InsertBossTests, TheCompensatedHoleMustLeaveTheBossAWall) {
  const Lines pierced = {"screwSize: Bossage percé par le trou compensé. (blocking)"};
  const InsertBoss::Parameters boss{MetricSize::m3, 1, 20, 8, 2.4};
  EXPECT_EQ(issueLines(boss.validationIssues(polyholeProfile(3.05))), pierced);
  EXPECT_EQ(issueLines(boss.validationIssues(polyholeProfile(2.95))), Lines{});
  EXPECT_EQ(issueLines(boss.validationIssues(profileWith([](PrintProfile& p) { p.holeCompensation = 3.05; }))),
            Lines{});
  // A blind hole: it leaves genus 0 whether its wall holds or not.
  expectPrintableBody(InsertBoss::makeSolid(boss, polyholeProfile(2.95)), 0);
}

TEST(InsertBossTests, SizesShareTheInsertLengthButNotTheHole) {
  // M6 and M8 holes are equally deep; the M8 boss is wider.
  const InsertBoss::Parameters m6{MetricSize::m6, 1, 20, 12, 3};
  const InsertBoss::Parameters m8{MetricSize::m8, 1, 20, 12, 3};
  const auto depth = [](const InsertBoss::Parameters& p) {
    const std::vector<FunctionalDimension> dimensions = InsertBoss::dimensions(p, PrintProfile::standard());
    return dimensions.at(1).value().value;
  };
  EXPECT_NEAR(depth(m6), 13.7, 1e-12);
  EXPECT_NEAR(depth(m8), 13.7, 1e-12);
  const auto width = [](const InsertBoss::Parameters& p) {
    return InsertBoss::makeSolid(p, PrintProfile::standard()).section(14).bounds()->max.x.value * 2;
  };
  EXPECT_NEAR(width(m6), 14.6, 0.02);
  EXPECT_NEAR(width(m8), 16.3, 0.02);
}

TEST(InsertBossTests, PolyholesAndCompensationWidenOnlyTheHoles) {
  PrintProfile polyholes = PrintProfile::standard();
  polyholes.polyholes = true;
  const InsertBoss::Parameters p{MetricSize::m3, 2, 20, 8, 2.4};
  const double nominal = expectedVolume(p, 35.2, 15.2);
  const double holeDepth = 6.7;
  // M3: r = 2, eight sides.
  expectVolume(InsertBoss::makeSolid(p, polyholes),
               nominal + 2 * holeDepth * (standardCircleArea(2) - polygonArea(8, 2 / std::cos(std::numbers::pi / 8))),
               1e-6);
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  expectVolume(InsertBoss::makeSolid(p, widened),
               nominal + 2 * holeDepth * (standardCircleArea(2) - standardCircleArea(2.1)), 1e-6);
  EXPECT_EQ(InsertBoss::dimensions(p, widened), InsertBoss::dimensions(p, PrintProfile::standard()));
}

TEST(InsertBossTests, TheDrawingMeasuresTheFirstBoss) {
  const FunctionalDimension hole(Vector3D{-12, 0, 13}, Vector3D{-8, 0, 13}, Axis::x, {View::top}, 1, false,
                                 std::nullopt, false, false, false, FunctionalDimension::Symbol::diameter,
                                 std::nullopt);
  const FunctionalDimension depth(Vector3D{-10, 0, 6.3}, Vector3D{-10, 0, 13}, Axis::z, {View::sectionB}, 1, false,
                                  std::nullopt, false, false, false, std::nullopt, std::nullopt);
  const InsertBoss::Parameters row{MetricSize::m3, 3, 10, 10, 3};
  const FunctionalDimension spacing(Vector3D{-10, 0, 13}, Vector3D{10, 0, 13}, Axis::x, {View::top}, 2, false,
                                    "spacing", true, true, true, std::nullopt, std::nullopt);
  const std::vector<FunctionalDimension> dimensions = InsertBoss::dimensions(row, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 3u);
  EXPECT_EQ(dimensions[0], hole);
  EXPECT_NEAR(dimensions[1].from.z.value, 6.3, 1e-12);
  EXPECT_EQ(dimensions[1].to, depth.to);
  EXPECT_EQ(dimensions[2], spacing);
  EXPECT_EQ(InsertBoss::sectionPlane(row, PrintProfile::standard()), Millimeters(-10));

  const InsertBoss::Parameters single{MetricSize::m2, 1, 20, 4, 2};
  EXPECT_EQ(InsertBoss::dimensions(single, PrintProfile::standard()).size(), 2u);
  EXPECT_EQ(InsertBoss::sectionPlane(single, PrintProfile::standard()), Millimeters(0));
}

TEST(InsertBossTests, TheDescriptionCountsTheBosses) {
  const LocalizedText four = InsertBoss::shortDescription(InsertBoss::examples()[1]);
  EXPECT_EQ(four.key(), "Logement d'insert %@, %lld bossages");
  EXPECT_EQ(four.arguments(), (std::vector<std::string>{"M4", "4"}));
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(four.string(), "Logement d'insert M4, 4 bossages");
  // One boss keeps the plural.
  EXPECT_EQ(InsertBoss::shortDescription(InsertBoss::examples()[2]).string(), "Logement d'insert M2, 1 bossages");
}

TEST(InsertBossTests, CountsOutsideTheFormAreRefused) {
  for (const std::int64_t bosses :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{7}, std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_EQ(refusalOf([&] {
                (void)InsertBoss::makeSolid({MetricSize::m3, bosses, 20, 8, 2.4}, PrintProfile::standard());
              }),
              "bosses: doit être compris entre 1 et 6 (reçu " + std::to_string(bosses) + ").")
        << bosses;
  }
  // The drawing of such values stays defined.
  EXPECT_TRUE(
      std::isfinite(InsertBoss::sectionPlane({MetricSize::m3, std::numeric_limits<std::int64_t>::min(), 20, 8, 2.4},
                                             PrintProfile::standard())
                        ->value));
}

TEST(InsertBossTests, AHoleShrunkToNothingIsRefused) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -4; });
  EXPECT_EQ(refusalOf([&] { (void)InsertBoss::makeSolid(InsertBoss::examples()[0], shrinking); }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace insertBossTests
}  // namespace zelto
