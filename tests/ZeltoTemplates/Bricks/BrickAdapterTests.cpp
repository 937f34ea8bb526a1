// The Gridfinity adapter for bricks: form, texts, the stud grid and the adapters it builds.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Bricks/BrickAdapter.hpp"
#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"
#include "ZeltoTemplates/Support/DimensionLines.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace brickAdapterTests {

using namespace zelto::testing;
using Parameters = BrickAdapter::Parameters;

Parameters adapter(std::int64_t x, std::int64_t y, bool magnets = false, BrickScale scale = BrickScale::x1,
                   BrickClutch clutch = BrickClutch::standard) {
  return {x, y, magnets, scale, clutch};
}

TEST(BrickAdapterTests, IdentityFormAndTexts) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(BrickAdapter::id().rawValue, "bricks.adapter");
  EXPECT_EQ(BrickAdapter::level(), 3);
  std::vector<std::string> keys;
  for (const ParameterField& field : BrickAdapter::schema().fields) {
    keys.push_back(field.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"unitsX", "unitsY", "magnetHoles", "scale", "clutch"}));
  EXPECT_EQ(recordKeys<Parameters>(), keys);
  EXPECT_EQ(defaultParameters<BrickAdapter>(), adapter(2, 1));
  EXPECT_EQ(BrickAdapter::examples().front(), defaultParameters<BrickAdapter>());
  EXPECT_EQ(BrickAdapter::shortDescription(adapter(2, 1)).string(), "Adaptateur Gridfinity 2×1 pour briques");
  EXPECT_EQ(BrickAdapter::shortDescription(adapter(2, 2, false, BrickScale::x2)).string(),
            "Adaptateur Gridfinity 2×2 pour briques ×2");
}

TEST(BrickAdapterTests, TheDefaultAdapterMatchesItsClosedForm) {
  const Solid solid = BrickAdapter::makeSolid(adapter(2, 1), PrintProfile::standard());
  expectPrintableBody(solid, 0);
  const double foot = gridfinityFoot().volume().value;
  const double outline = 83.5 * 41.5 - (4 - std::numbers::pi) * 3.75 * 3.75;
  EXPECT_NEAR(outline, 3453.18, 0.01);
  const double studs = 50 * standardCircleArea(2.4) * 1.7;
  EXPECT_NEAR(studs, 1530.33, 0.01);
  EXPECT_NEAR(solid.volume().value, 2 * foot + 8436.7, 0.003 * solid.volume().value);
  expectBounds(solid, {-41.75, -20.75, 0}, {41.75, 20.75, 8.45}, 1e-6);
  // Ten by five studs from x = -36.
  const std::vector<Profile2D::Contour> top = solid.section(Millimeters(8)).contours;
  ASSERT_EQ(top.size(), 50u);
  const auto bounds = solid.section(Millimeters(8)).bounds();
  EXPECT_NEAR(bounds->min.x.value, -36 - 2.4, 1e-6);
  EXPECT_NEAR(bounds->min.y.value, -16 - 2.4, 1e-6);
}

TEST(BrickAdapterTests, StudGridsAtBothScales) {
  const struct {
    Parameters parameters;
    std::int64_t columns, rows;
    double firstX, top, diameter;
  } cases[] = {
      {adapter(2, 2, false, BrickScale::x2), 5, 5, -32, 10.15, 9.6},
      {adapter(1, 1, false, BrickScale::x2), 2, 2, -8, 10.15, 9.6},
      {adapter(1, 1, true, BrickScale::x1, BrickClutch::firm), 5, 5, -16, 8.45, 4.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(BrickAdapter::shortDescription(c.parameters).string());
    EXPECT_EQ(BrickAdapter::studColumns(c.parameters), c.columns);
    EXPECT_EQ(BrickAdapter::studRows(c.parameters), c.rows);
    const Solid solid = BrickAdapter::makeSolid(c.parameters, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    EXPECT_NEAR(solid.boundingBox()->max.z.value, c.top, 1e-6);
    const Profile2D studs = solid.section(Millimeters(c.top - 0.1));
    EXPECT_EQ(studs.contours.size(), static_cast<std::size_t>(c.columns * c.rows));
    EXPECT_NEAR(studs.bounds()->min.x.value, c.firstX - c.diameter / 2, 0.01);
  }
  EXPECT_EQ(BrickAdapter::studColumns(adapter(8, 8)), 41);
}

// Four magnet holes per cell, as under a bin: each takes 2.4 × the hole's area from the feet.
TEST(BrickAdapterTests, MagnetHolesAsUnderABin) {
  const Solid plain = BrickAdapter::makeSolid(adapter(2, 1), PrintProfile::standard());
  const Solid magnets = BrickAdapter::makeSolid(adapter(2, 1, true), PrintProfile::standard());
  expectPrintableBody(magnets, 0);
  EXPECT_NEAR(plain.volume().value - magnets.volume().value, 4 * 2 * standardCircleArea(3.25) * 2.4, 1e-3);
  EXPECT_EQ(magnets.section(Millimeters(1)).contours.size(), 2u * 5u);
}

// As under a bin: the magnet hole must stay inside the 4.8 mm to the foot's side, polyhole corners
// included (19 sides widened by 3.05 reach 4.8410; by 2.9, 4.7650).
TEST(BrickAdapterTests, CompensatedMagnetHolesMustLeaveTheFootAWall) {
  const Lines pierced = {"magnetHoles: Pied percé par le trou d'aimant compensé. (blocking)"};
  EXPECT_EQ(issueLines(adapter(2, 1, true).validationIssues(polyholeProfile(3.05))), pierced);
  EXPECT_EQ(issueLines(adapter(2, 1, true).validationIssues(polyholeProfile(2.9))), Lines{});
  EXPECT_EQ(issueLines(adapter(2, 1, false).validationIssues(polyholeProfile(3.05))), Lines{});
}

// With an ordinary profile the ranges alone make every value build: no other check of its own.
TEST(BrickAdapterTests, EveryExtremeOfTheFormBuildsWithoutAnyIssue) {
  const PrintProfile bevelled = profileWith([](PrintProfile& p) {
    p.edgeRadius = 1;
    p.polyholes = true;
  });
  const Parameters cases[] = {
      adapter(1, 1, true, BrickScale::x1, BrickClutch::loose),
      adapter(8, 1, true, BrickScale::x2, BrickClutch::firm),
      adapter(1, 1, false, BrickScale::x2, BrickClutch::firm),
  };
  for (const Parameters& p : cases) {
    SCOPED_TRACE(BrickAdapter::shortDescription(p).string());
    EXPECT_TRUE(p.validationIssues(bevelled).empty());
    expectPrintableBody(BrickAdapter::makeSolid(p, bevelled), 0);
  }
  for (std::int64_t x = 1; x <= 8; ++x) {
    for (std::int64_t y = 1; y <= 8; ++y) {
      for (const bool magnets : {false, true}) {
        for (const BrickScale scale : {BrickScale::x1, BrickScale::x2}) {
          for (const BrickClutch clutch : allBrickClutches) {
            EXPECT_TRUE(adapter(x, y, magnets, scale, clutch).validationIssues(bevelled).empty());
          }
        }
      }
    }
  }
  EXPECT_EQ(refusalOf([] { BrickAdapter::makeSolid(adapter(9, 1), PrintProfile::standard()); }),
            "unitsX: doit être compris entre 1 et 8 (reçu 9).");
}

TEST(BrickAdapterTests, Drawing) {
  const Parameters p = defaultParameters<BrickAdapter>();
  EXPECT_EQ(dimensionLines(BrickAdapter::dimensions(p, PrintProfile::standard())),
            (std::vector<std::string>{"- 42.00 1", "- 4.75 1", "- 6.75 1", "scale 8.00 9"}));
  EXPECT_EQ(dimensionLines(BrickAdapter::dimensions(adapter(1, 1, true, BrickScale::x2), PrintProfile::standard())),
            (std::vector<std::string>{"- 4.75 1", "- 6.75 1", "scale 16.00 1"}));
  EXPECT_EQ(BrickAdapter::sectionPlane(p, PrintProfile::standard()), Millimeters(-21));
  EXPECT_EQ(BrickAdapter::sectionPlane(adapter(2, 1, true), PrintProfile::standard()), Millimeters(-34));
}

}  // namespace brickAdapterTests
}  // namespace zelto
