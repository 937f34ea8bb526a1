// The spacer: form, sections, clearance holes from the ISO 273 series, wall rule and text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoTemplates/Fixings/Spacer.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace spacerTests {

using namespace zelto::testing;
using Shape = Spacer::Shape;

TEST(SpacerTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<Spacer>(),
            (Spacer::Parameters{Shape::round, 8, 10, MetricSize::m3, ClearanceSeries::medium}));
  EXPECT_EQ(Spacer::examples().front(), defaultParameters<Spacer>());
}

TEST(SpacerTests, ChoicesAreStoredAsTheirNames) {
  const Spacer::Parameters hexagon{Shape::hexagon, 7, 6, MetricSize::m2_5, ClearanceSeries::coarse};
  const nlohmann::json json = hexagon;
  EXPECT_EQ(json["shape"], "hexagon");
  EXPECT_EQ(json["screwSize"], "M2.5");
  EXPECT_EQ(json["clearanceSeries"], "coarse");
  EXPECT_EQ(json.get<Spacer::Parameters>(), hexagon);
  nlohmann::json unknown = json;
  unknown["shape"] = "octagon";
  EXPECT_THROW((void)unknown.get<Spacer::Parameters>(), DecodingError);
}

double sectionArea(Shape shape, double size) {
  switch (shape) {
    case Shape::square:
      return size * size;
    case Shape::hexagon:
      return std::sqrt(3.0) / 2 * size * size;
    case Shape::round:
      break;
  }
  return standardCircleArea(size / 2);
}

TEST(SpacerTests, EachSectionIsPiercedByItsClearanceHole) {
  const struct {
    Spacer::Parameters parameters;
    double hole;  // the series' diameter
    Vector3D max;
  } cases[] = {
      {{Shape::round, 8, 10, MetricSize::m3, ClearanceSeries::medium}, 3.4, {4, 4, 10}},
      {{Shape::hexagon, 7, 6, MetricSize::m4, ClearanceSeries::medium}, 4.5, {7 / std::sqrt(3.0), 3.5, 6}},
      {{Shape::square, 16, 2, MetricSize::m8, ClearanceSeries::coarse}, 10, {8, 8, 2}},
      {{Shape::round, 5, 25, MetricSize::m2, ClearanceSeries::fine}, 2.2, {2.5, 2.5, 25}},
      {{Shape::square, 16, 2, MetricSize::m8, ClearanceSeries::fine}, 8.4, {8, 8, 2}},
      {{Shape::square, 16, 2, MetricSize::m8, ClearanceSeries::medium}, 9, {8, 8, 2}},
  };
  for (const auto& c : cases) {
    const Spacer::Parameters& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.shape)) + " " + std::string(rawValue(p.screwSize)) + " " +
                 std::string(rawValue(p.clearanceSeries)));
    EXPECT_EQ(p.holeDiameter(), Millimeters(c.hole));
    const Solid spacer = Spacer::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(spacer, 1);
    expectVolume(spacer, (sectionArea(p.shape, p.outerSize.value) - standardCircleArea(c.hole / 2)) * p.height.value,
                 1e-6);
    expectBounds(spacer, {-c.max.x, -c.max.y, 0}, c.max, 1e-8);
  }
}

TEST(SpacerTests, TheWallAroundTheNominalHoleIsTwoLinesOnEachSide) {
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.8; });
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.5; });
  const Lines thin = {"outerSize: Paroi autour du trou plus fine que deux lignes de buse. (blocking)"};
  const Lines pierced = {"outerSize: Paroi percée par le trou compensé. (blocking)"};
  const struct {
    Spacer::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {{Shape::round, 4.5, 10, MetricSize::m3, ClearanceSeries::medium}, PrintProfile::standard(), thin},
      {{Shape::round, 5, 10, MetricSize::m3, ClearanceSeries::medium}, PrintProfile::standard(), {}},  // at the limit
      {{Shape::square, 5, 10, MetricSize::m3, ClearanceSeries::coarse}, PrintProfile::standard(), thin},
      {{Shape::hexagon, 7, 6, MetricSize::m4, ClearanceSeries::medium}, PrintProfile::standard(), {}},
      {{Shape::hexagon, 7, 6, MetricSize::m4, ClearanceSeries::medium}, wideNozzle, thin},
      {{Shape::round, 5, 10, MetricSize::m3, ClearanceSeries::medium}, widened, {}},  // nominal hole
      // Then the hole as printed: ten sides of radius 2.4 reach 2.52, past the flats at 2.49 and 2.5.
      {{Shape::round, 5, 10, MetricSize::m3, ClearanceSeries::medium}, polyholeProfile(1.4), pierced},
      {{Shape::square, 5, 10, MetricSize::m3, ClearanceSeries::medium}, polyholeProfile(1.4), pierced},
      {{Shape::round, 5, 10, MetricSize::m3, ClearanceSeries::medium}, polyholeProfile(1), {}},  // 2.34
      {{Shape::hexagon, 7, 6, MetricSize::m4, ClearanceSeries::medium}, polyholeProfile(1.4), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << rawValue(c.parameters.shape) << " " << c.parameters.outerSize.value;
  }
}

TEST(SpacerTests, PolyholesHaveFourSidesPerMillimetreOfRadius) {
  PrintProfile polyholes = PrintProfile::standard();
  polyholes.polyholes = true;
  const struct {
    MetricSize size;
    ClearanceSeries series;
    double radius;
    int sides;
  } cases[] = {
      {MetricSize::m3, ClearanceSeries::medium, 1.7, 7},
      {MetricSize::m2, ClearanceSeries::fine, 1.1, 4},
      {MetricSize::m8, ClearanceSeries::coarse, 5, 20},
  };
  for (const auto& c : cases) {
    const Solid spacer = Spacer::makeSolid({Shape::square, 16, 4, c.size, c.series}, polyholes);
    expectPrintableBody(spacer, 1);
    const double circumradius = c.radius / std::cos(std::numbers::pi / c.sides);
    expectVolume(spacer, (256 - polygonArea(c.sides, circumradius)) * 4, 1e-6);
  }
}

TEST(SpacerTests, TheDescriptionNamesTheScrewAndTheHeight) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(Spacer::shortDescription(Spacer::examples()[0]).string(), "Entretoise M3 de 10 mm");
  EXPECT_EQ(Spacer::shortDescription(Spacer::examples()[1]).string(), "Entretoise M4 de 6 mm");
  EXPECT_EQ(Spacer::shortDescription({Shape::square, 30, 6.5, MetricSize::m2_5, ClearanceSeries::fine}).string(),
            "Entretoise M2.5 de 6,5 mm");
  EXPECT_TRUE(Spacer::dimensions(Spacer::examples()[0], PrintProfile::standard()).empty());
}

TEST(SpacerTests, AHoleShrunkToNothingIsRefused) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -3.4; });
  EXPECT_EQ(refusalOf([&] { (void)Spacer::makeSolid(Spacer::examples()[0], shrinking); }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace spacerTests
}  // namespace zelto
