// The tube cap: form, wall warning, bore with its clearance, closed end, text and dimensions.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "ZeltoTemplates/Fixings/TubeCap.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"
#include "ZeltoTemplates/Support/TubeSectionArea.hpp"

namespace zelto {
namespace tubeCapTests {

using namespace zelto::testing;
using Shape = TubeCap::Shape;

TEST(TubeCapTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<TubeCap>(), (TubeCap::Parameters{Shape::round, 20, 12, 2, 2}));
  EXPECT_EQ(TubeCap::examples().front(), defaultParameters<TubeCap>());
  const TubeCap::Parameters square{Shape::square, 25, 15, 2, 3};
  const nlohmann::json json = square;
  EXPECT_EQ(json["shape"], "square");
  EXPECT_EQ(json.get<TubeCap::Parameters>(), square);
}

TEST(TubeCapTests, AWallThinnerThanTwoNozzleLinesIsBuiltWithAWarning) {
  const Lines thin = {"wallThickness: Paroi plus fine que deux lignes de buse. (warning)"};
  const struct {
    double nozzle;
    double wall;
    Lines issues;
  } cases[] = {
      {0.5, 1.0, {}},
      {0.5, 0.9, thin},
      {0.6, 0.8, thin},
      {0.4, 0.8, {}},
  };
  for (const auto& c : cases) {
    PrintProfile profile = PrintProfile::standard();
    profile.nozzleDiameter = c.nozzle;
    const TubeCap::Parameters parameters{Shape::round, 20, 12, c.wall, 2};
    EXPECT_EQ(issueLines(parameters.validationIssues(profile)), c.issues) << c.nozzle << " " << c.wall;
  }
  PrintProfile wide = PrintProfile::standard();
  wide.nozzleDiameter = 0.6;
  expectPrintableBody(build<TubeCap>({Shape::round, 20, 12, 0.8, 2}, wide), 0);
}

TEST(TubeCapTests, TheBoreTakesTheClearanceOnEachFlankAboveAClosedEnd) {
  const struct {
    TubeCap::Parameters parameters;
    double clearance;
    double bore;
    double outer;
  } cases[] = {
      {{Shape::round, 20, 12, 2, 2}, 0.2, 20.4, 24.4},
      {{Shape::square, 25, 15, 2, 3}, 0.2, 25.4, 29.4},
      {{Shape::round, 8, 10, 1.6, 1.6}, 0, 8, 11.2},
      {{Shape::square, 8, 10, 1.6, 5}, 0.3, 8.6, 11.8},
  };
  for (const auto& c : cases) {
    const TubeCap::Parameters& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.shape)) + " " + std::to_string(p.coveredSize.value));
    PrintProfile fitted = PrintProfile::standard();
    fitted.fitClearance = c.clearance;
    const Solid cap = build<TubeCap>(p, fitted);
    expectPrintableBody(cap, 0);
    const double height = (p.depth + p.topThickness).value;
    expectVolume(cap, tubeSectionArea(p.shape, c.outer) * height - tubeSectionArea(p.shape, c.bore) * p.depth.value,
                 1e-6);
    expectBounds(cap, {-c.outer / 2, -c.outer / 2, 0}, {c.outer / 2, c.outer / 2, height}, 1e-9);
    EXPECT_EQ(cap.section(p.topThickness - 0.01).contours.size(), 1u);
    EXPECT_EQ(cap.section(p.topThickness + 0.01).contours.size(), 2u);
    EXPECT_EQ(TubeCap::sectionPlane(p, fitted), std::optional(Millimeters(0)));
  }
}

TEST(TubeCapTests, TheDimensionsAreTheBoreAsBuiltAndTheClosedEnd) {
  using Dimension = FunctionalDimension;
  const PrintProfile profile = PrintProfile::standard();
  const auto expected = [](std::optional<Dimension::Symbol> symbol, double r, double top, double end) {
    return std::vector{
        Dimension(Vector3D{-r, 0, top}, Vector3D{r, 0, top}, Dimension::Axis::x, {Dimension::View::top}, 1, false,
                  std::nullopt, false, false, false, symbol, std::nullopt),
        Dimension(Vector3D{0, 0, 0}, Vector3D{0, 0, end}, Dimension::Axis::z, {Dimension::View::sectionB}, 1, false,
                  "topThickness", false, false, false, std::nullopt, std::nullopt)};
  };
  EXPECT_EQ(TubeCap::dimensions({Shape::round, 20, 12, 2, 2}, profile),
            expected(Dimension::Symbol::diameter, 10.2, 14, 2));
  EXPECT_EQ(TubeCap::dimensions({Shape::square, 25, 15, 2, 3}, profile), expected(std::nullopt, 12.7, 18, 3));
}

TEST(TubeCapTests, TheDescriptionNamesTheShapeAndTheCoveredSize) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(TubeCap::shortDescription({Shape::round, 20, 12, 2, 2}).string(), "Capuchon rond pour Ø 20 mm");
  EXPECT_EQ(TubeCap::shortDescription({Shape::square, 12.5, 12, 2, 2}).string(), "Capuchon carré pour 12,5 mm");
}

}  // namespace tubeCapTests
}  // namespace zelto
