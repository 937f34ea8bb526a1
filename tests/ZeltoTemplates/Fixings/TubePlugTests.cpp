// The tube plug: form, collar rule, insert with its clearance, hollowing and text.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <string>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoTemplates/Fixings/TubePlug.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"
#include "ZeltoTemplates/Support/TubeSectionArea.hpp"

namespace zelto {
namespace tubePlugTests {

using namespace zelto::testing;
using Shape = TubePlug::Shape;

TEST(TubePlugTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<TubePlug>(), (TubePlug::Parameters{Shape::round, 20, 10, 25, 3, true}));
  EXPECT_EQ(TubePlug::examples().front(), defaultParameters<TubePlug>());
}

TEST(TubePlugTests, TheShapeIsStoredAsItsName) {
  const TubePlug::Parameters square{Shape::square, 26, 12, 30, 3, true};
  const nlohmann::json json = square;
  EXPECT_EQ(json["shape"], "square");
  EXPECT_EQ(json.get<TubePlug::Parameters>(), square);
  nlohmann::json unknown = json;
  unknown["shape"] = "hexagon";
  EXPECT_THROW((void)unknown.get<TubePlug::Parameters>(), DecodingError);
}

TEST(TubePlugTests, TheCollarMustBeWiderThanTheTube) {
  const Lines blocked = {"capSize: La collerette doit dépasser du tube. (blocking)"};
  const struct {
    double innerSize;
    double capSize;
    Lines issues;
  } cases[] = {
      {20, 20, blocked}, {20, 19, blocked}, {20, 20.5, {}}, {20, std::nan(""), blocked}, {std::nan(""), 25, blocked},
  };
  for (const auto& c : cases) {
    const TubePlug::Parameters parameters{Shape::round, c.innerSize, 10, c.capSize, 3, true};
    EXPECT_EQ(issueLines(parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.innerSize << " " << c.capSize;
  }
}

// Collar, then insert narrowed by the clearance, less a cavity of three nozzle widths' walls and
// floor when it is hollowed and wide enough.
double plugVolume(Shape shape, double inner, double depth, double cap, double collar, double clearance, double wall,
                  bool hollowed) {
  const double insert = inner - clearance;
  double volume = tubeSectionArea(shape, cap) * collar + tubeSectionArea(shape, insert) * depth;
  if (hollowed) {
    volume -= tubeSectionArea(shape, insert - 2 * wall) * (depth - wall);
  }
  return volume;
}

TEST(TubePlugTests, TheInsertLeavesTheClearanceAndIsHollowedWhenWideEnough) {
  const struct {
    const char* name;
    TubePlug::Parameters parameters;
    double nozzle;
    bool hollowed;
  } cases[] = {
      // 19.8 across, a cavity of 17.4 whose floor is 1.2 above the collar.
      {"default", {Shape::round, 20, 10, 25, 3, true}, 0.4, true},
      {"square", {Shape::square, 26, 12, 30, 3, true}, 0.4, true},
      {"square with corners below the ceiling", {Shape::square, 20, 10, 25, 2, true}, 0.4, true},
      {"solid when asked", {Shape::round, 8, 6, 12, 2, false}, 0.4, false},
      // 4.8 across is four walls of 1.2: too narrow to hollow, and no message.
      {"solid when four walls fill it", {Shape::round, 5, 6, 8, 2, true}, 0.4, false},
      {"hollowed just above four walls", {Shape::round, 5.1, 6, 8, 2, true}, 0.4, true},
      {"thicker walls of a wider nozzle", {Shape::square, 20, 10, 25, 3, true}, 0.6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrintProfile profile = PrintProfile::standard();
    profile.nozzleDiameter = c.nozzle;
    const TubePlug::Parameters& p = c.parameters;
    const Solid plug = build<TubePlug>(p, profile);
    expectPrintableBody(plug, 0);
    const double wall = 3 * c.nozzle;
    expectVolume(plug,
                 plugVolume(p.shape, p.innerSize.value, p.insertDepth.value, p.capSize.value, p.capThickness.value, 0.2,
                            wall, c.hollowed),
                 1e-6);
    const double half = p.capSize.value / 2;
    expectBounds(plug, {-half, -half, 0}, {half, half, (p.capThickness + p.insertDepth).value}, 1e-9);
    // The insert's width just above the collar, and the floor under the cavity.
    EXPECT_NEAR(reachAt(plug, p.capThickness.value + 0.01), (p.innerSize.value - 0.2) / 2, 1e-9);
    const std::size_t floorContours = plug.section(p.capThickness + wall - 0.01).contours.size();
    const std::size_t wallContours = plug.section(p.capThickness + wall + 0.01).contours.size();
    EXPECT_EQ(floorContours, 1u);
    EXPECT_EQ(wallContours, c.hollowed ? 2u : 1u);
  }
}

TEST(TubePlugTests, OnlyTheClearanceTheNozzleAndTheEdgeRadiusChangeThePlug) {
  const TubePlug::Parameters plug{Shape::round, 20, 10, 25, 3, true};
  const double reference = build<TubePlug>(plug, PrintProfile::standard()).volume().value;
  const PrintProfile unrelated = profileWith([](PrintProfile& p) {
    p.layerHeight = 0.3;
    p.holeCompensation = 0.4;
    p.polyholes = true;
    p.supportFree = false;
  });
  expectVolume(build<TubePlug>(plug, unrelated), reference);
  const PrintProfile looser = profileWith([](PrintProfile& p) { p.fitClearance = 0.4; });
  expectVolume(build<TubePlug>(plug, looser), plugVolume(Shape::round, 20, 10, 25, 3, 0.4, 1.2, true), 1e-6);
}

TEST(TubePlugTests, AClearanceThatEatsTheTubeIsRefused) {
  const PrintProfile wide = profileWith([](PrintProfile& p) { p.fitClearance = 5; });
  for (const Shape shape : allTubeSections) {
    SCOPED_TRACE(std::string(rawValue(shape)));
    EXPECT_EQ(refusalOf([&] {
                (void)TubePlug::makeSolid({shape, 5, 6, 8, 2, true}, wide);
              }),
              "width: doit être strictement positif (reçu 0.0 mm).");
  }
}

TEST(TubePlugTests, TheDescriptionNamesTheShapeAndTheInnerSize) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(TubePlug::shortDescription({Shape::round, 20, 10, 25, 3, true}).string(), "Bouchon rond de 20 mm");
  EXPECT_EQ(TubePlug::shortDescription({Shape::square, 25.4, 10, 30, 3, true}).string(), "Bouchon carré de 25,4 mm");
  EXPECT_TRUE(
      TubePlug::dimensions(TubePlug::Parameters{Shape::round, 20, 10, 25, 3, true}, PrintProfile::standard()).empty());
}

}  // namespace tubePlugTests
}  // namespace zelto
