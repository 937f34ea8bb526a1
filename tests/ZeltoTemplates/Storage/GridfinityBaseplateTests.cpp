// The Gridfinity baseplate: form, texts and the plates it builds.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Storage/GridfinityBaseplate.hpp"
#include "ZeltoTemplates/Support/GridfinityTestSupport.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace gridfinityBaseplateTests {

using namespace zelto::testing;
using Parameters = GridfinityBaseplate::Parameters;

// A rounded square's area.
double roundedSquareArea(double side, double radius) { return side * side - (4 - std::numbers::pi) * radius * radius; }

// Between two rounded squares whose sides and radii change together (one is an offset of the
// other): the area is quadratic in z, so Simpson's rule is exact.
double pocketFrustum(double side0, double radius0, double side1, double radius1, double height) {
  return height / 6 *
         (roundedSquareArea(side0, radius0) + 4 * roundedSquareArea((side0 + side1) / 2, (radius0 + radius1) / 2) +
          roundedSquareArea(side1, radius1));
}

// The pocket's volume within the 4.65 mm plate: straight to 0.5, 45° to 1.2, straight to 3.0,
// then 45° up to the top face, where the side has grown to 41.0.
double pocketVolumeInPlate() {
  return roundedSquareArea(36.3, 1.15) * 0.5 + pocketFrustum(36.3, 1.15, 37.7, 1.85, 0.7) +
         roundedSquareArea(37.7, 1.85) * 1.8 + pocketFrustum(37.7, 1.85, 41.0, 3.5, 1.65);
}

double baseplateVolume(int unitsX, int unitsY) {
  const double plate = (unitsX * 42.0 * unitsY * 42.0 - (4 - std::numbers::pi) * 16) * 4.65;
  return plate - unitsX * unitsY * pocketVolumeInPlate();
}

TEST(GridfinityBaseplateTests, IdentityFormAndTexts) {
  EXPECT_EQ(GridfinityBaseplate::id().rawValue, "gridfinity.baseplate");
  EXPECT_EQ(GridfinityBaseplate::family(), TemplateFamily::storage);
  EXPECT_EQ(GridfinityBaseplate::level(), 4);
  EXPECT_EQ(GridfinityBaseplate::symbolName(), "square.grid.3x3");
  EXPECT_EQ(recordKeys<Parameters>(), (std::vector<std::string>{"unitsX", "unitsY"}));
  EXPECT_EQ(defaultParameters<GridfinityBaseplate>(), (Parameters{3, 3}));
  EXPECT_EQ(GridfinityBaseplate::examples(), (std::vector<Parameters>{{3, 3}, {2, 2}, {4, 4}}));
  EXPECT_EQ(GridfinityBaseplate::shortDescription({5, 4}).string(), "Plaque de base Gridfinity 5×4");
  EXPECT_EQ(GridfinityBaseplate::shortDescription({5, 4}).key(), "Plaque de base Gridfinity %lld×%lld");
}

TEST(GridfinityBaseplateTests, NothingDependsOnThePrinter) {
  PrintProfile odd = PrintProfile::standard();
  odd.holeCompensation = 0.4;
  odd.polyholes = true;
  odd.edgeRadius = 1;
  odd.nozzleDiameter = 0.8;
  EXPECT_TRUE(Parameters({1, 1}).validationIssues(odd).empty());
  EXPECT_TRUE(GridfinityBaseplate::dimensions(Parameters{1, 1}, odd).empty());
  EXPECT_FALSE(GridfinityBaseplate::sectionPlane(Parameters{1, 1}, odd).has_value());
  expectSameVolume(GridfinityBaseplate::makeSolid({1, 1}, odd),
                   GridfinityBaseplate::makeSolid({1, 1}, PrintProfile::standard()));
}

TEST(GridfinityBaseplateTests, ThePocketPassesThroughThePlate) {
  const Solid pocket = GridfinityBaseplate::pocket();
  expectPrintableBody(pocket.translated(0, 0, 1), 0);
  expectBounds(pocket, {-22, -22, -1}, {22, 22, 6.15}, 1e-9);
}

// A plate with one pocket per cell: a frame of ridges, one through hole each.
TEST(GridfinityBaseplateTests, PlatesAreFramesOfOnePocketPerCell) {
  const struct {
    int unitsX;
    int unitsY;
  } cases[] = {{1, 1}, {3, 3}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.unitsX) + "x" + std::to_string(c.unitsY));
    const Solid plate = GridfinityBaseplate::makeSolid({c.unitsX, c.unitsY}, PrintProfile::standard());
    expectPrintableBody(plate, c.unitsX * c.unitsY);
    expectBounds(plate, {-21.0 * c.unitsX, -21.0 * c.unitsY, 0}, {21.0 * c.unitsX, 21.0 * c.unitsY, 4.65}, 1e-9);
    expectVolume(plate, baseplateVolume(c.unitsX, c.unitsY), 2e-3);
  }
}

TEST(GridfinityBaseplateTests, PocketsOfTheDefaultPlateSitOnTheCellCentres) {
  const Solid plate =
      GridfinityBaseplate::makeSolid(defaultParameters<GridfinityBaseplate>(), PrintProfile::standard());
  // Under the first bevel each pocket is 36.3 mm wide: 5.7 mm ridges between pockets, 2.85 mm rims.
  const auto low = sectionContours(plate, 0.25);
  ASSERT_EQ(low.size(), 10u);
  EXPECT_NEAR(low[0].max.x.value - low[0].min.x.value, 126, 1e-9);
  std::vector<double> centres;
  for (std::size_t k = 1; k < low.size(); ++k) {
    EXPECT_NEAR(low[k].max.x.value - low[k].min.x.value, 36.3, 1e-6);
    EXPECT_NEAR(low[k].max.y.value - low[k].min.y.value, 36.3, 1e-6);
    const double cx = (low[k].max.x.value + low[k].min.x.value) / 2;
    const double cy = (low[k].max.y.value + low[k].min.y.value) / 2;
    EXPECT_NEAR(std::remainder(cx, 42), 0, 1e-6);
    EXPECT_NEAR(std::remainder(cy, 42), 0, 1e-6);
    EXPECT_LE(std::abs(cx), 42 + 1e-6);
    EXPECT_LE(std::abs(cy), 42 + 1e-6);
  }
  // At the top face the pockets are 41.0 mm wide, leaving a 1.0 mm ridge.
  const auto high = sectionContours(plate, 4.65 - 1e-4);
  ASSERT_EQ(high.size(), 10u);
  EXPECT_NEAR(high[1].max.x.value - high[1].min.x.value, 41.0, 0.01);
}

TEST(GridfinityBaseplateTests, CountsOutsideTheFormAreRefused) {
  const struct {
    Parameters parameters;
    const char* refusal;
  } cases[] = {
      {{0, 3}, "unitsX: doit être compris entre 1 et 8 (reçu 0)."},
      {{3, -2}, "unitsY: doit être compris entre 1 et 8 (reçu -2)."},
      {{9, 1}, "unitsX: doit être compris entre 1 et 8 (reçu 9)."},
      {{1, 1'000'000'000}, "unitsY: doit être compris entre 1 et 8 (reçu 1000000000)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)GridfinityBaseplate::makeSolid(c.parameters, PrintProfile::standard()); }),
              c.refusal);
  }
}

}  // namespace gridfinityBaseplateTests
}  // namespace zelto
