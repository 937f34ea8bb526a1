// The way of a screw through a part: clearance hole, countersink and counterbore, printed by the
// profile's hole rule.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/ScrewHoles.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace screwHolesTests {

using namespace zelto::testing;

TEST(ScrewHolesTests, ACountersinkReachesTheHeadsDiameterFromTheClearanceHole) {
  const struct {
    MetricSize size;
    double hole;
    double head;
    double depth;
  } cases[] = {
      {MetricSize::m2, 2.4, 4.4, 1},
      {MetricSize::m3, 3.4, 6.3, 1.45},
      {MetricSize::m4, 4.5, 9.4, 2.45},
      {MetricSize::m8, 9, 17.3, 4.15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.size)));
    EXPECT_EQ(countersunkHeadDiameter(c.size), Millimeters(c.head));
    EXPECT_NEAR(countersinkDepth(c.size, Millimeters(c.hole)).value, c.depth, 1e-12);
  }
}

// A plate 6 thick, 30 square, that an M4 passes through the centre.
Solid plateWithScrew(bool countersunk, std::optional<Millimeters> counterbore, double seat,
                     const PrintProfile& profile) {
  const Solid plate = Solid::box(Millimeters(30), Millimeters(30), Millimeters(6));
  const std::vector<Solid> cutters = screwHoleCutters(MetricSize::m4, Millimeters(4.5), countersunk, Millimeters(seat),
                                                      counterbore, Millimeters(7), profile);
  return plate.subtracting(cutters);
}

TEST(ScrewHolesTests, TheWayIsHoleCountersinkAndCounterbore) {
  // Without polyholes the way is one revolution divided as its widest circle.
  const auto circle = [](double widest, double radius) {
    return polygonArea(static_cast<double>(Tessellation::standard.segmentsForRadius(widest)), radius);
  };
  const double cone = std::numbers::pi / 3 * 2.45 * (2.25 * 2.25 + 2.25 * 4.7 + 4.7 * 4.7);
  const struct {
    const char* name;
    bool countersunk;
    std::optional<Millimeters> counterbore;
    double seat;
    double removed;
  } cases[] = {
      // Without countersink or counterbore the seat changes nothing: a straight hole.
      {"plain", false, std::nullopt, 3, circle(2.25, 2.25) * 6},
      // The countersink opens on the top face; measured as a true cone.
      {"countersunk", true, std::nullopt, 6, circle(4.7 + 1, 2.25) * 3.55 + cone},
      {"counterbored", false, Millimeters(10), 3, circle(5, 2.25) * 3 + circle(5, 5) * 3},
      {"both", true, Millimeters(10), 3.5, circle(5, 2.25) * (3.5 - 2.45) + cone + circle(5, 5) * 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Solid plate = plateWithScrew(c.countersunk, c.counterbore, c.seat, PrintProfile::standard());
    expectPrintableBody(plate, 1);
    // The cone's facets stay within the tessellation's 0.01 mm of the true cone.
    expectVolume(plate, 30 * 30 * 6 - c.removed, 2e-4);
  }
}

TEST(ScrewHolesTests, TheWayFollowsThePrintedHoleRule) {
  // A prism of `sides` whose flats touch the circle of `radius`.
  const auto polyhole = [](double sides, double radius) {
    return sides * radius * radius * std::tan(std::numbers::pi / sides);
  };
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.3; });
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const double n = static_cast<double>(Tessellation::standard.segmentsForRadius(5.15));
  const struct {
    const char* name;
    PrintProfile profile;
    double hole;  // cut at z = 0.5
    double head;  // cut at z = 4, in the counterbore
  } cases[] = {
      {"widened", widened, polygonArea(n, 2.4), polygonArea(n, 5.15)},
      {"polyholes", polyholes, polyhole(9, 2.25), polyhole(20, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Solid plate = plateWithScrew(true, Millimeters(10), 3.5, c.profile);
    expectPrintableBody(plate, 1);
    EXPECT_NEAR(900 - plate.section(Millimeters(0.5)).signedArea().value, c.hole, 1e-3);
    EXPECT_NEAR(900 - plate.section(Millimeters(4)).signedArea().value, c.head, 1e-3);
  }
}

// An M3 way against a side 5.05 from its axis. The Ø 3.4 hole widened by 6.6 is a polyhole of 20
// sides reaching 5.0623, a circle of 5. The countersink is a revolution whatever the profile: the
// head's Ø 6.3 widened by 3.85 reaches 5.075, by 3.75 5.025. The Ø 8 counterbore widened by 2.05
// reaches 5.0876 as a polyhole of 20 sides, 5.025 as a circle.
TEST(ScrewHolesTests, TheWayReachesASideByItsWidestCutter) {
  const std::optional<Millimeters> none;
  const std::optional<Millimeters> counterbore = Millimeters(8);
  const struct {
    bool countersunk;
    std::optional<Millimeters> counterbore;
    PrintProfile profile;
    bool reaches;
  } cases[] = {
      {false, none, polyholeProfile(6.6), true},         {false, none, roundHoleProfile(6.6), false},
      {true, none, polyholeProfile(3.85), true},         {true, none, roundHoleProfile(3.85), true},
      {true, none, polyholeProfile(3.75), false},        {true, none, roundHoleProfile(3.75), false},
      {false, counterbore, polyholeProfile(2.05), true}, {false, counterbore, roundHoleProfile(2.05), false},
      {true, counterbore, polyholeProfile(2.05), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screwWayReachesSide(Millimeters(5.05), MetricSize::m3, Millimeters(3.4), c.countersunk, c.counterbore,
                                  c.profile),
              c.reaches)
        << c.countersunk << " " << c.counterbore.has_value() << " " << c.profile.holeCompensation.value
        << (c.profile.polyholes ? " polyholes" : "");
  }
  // A side that is not a number leaves no room.
  EXPECT_TRUE(screwWayReachesSide(Millimeters(std::nan("")), MetricSize::m3, Millimeters(3.4), false, none,
                                  PrintProfile::standard()));
}

}  // namespace screwHolesTests
}  // namespace zelto
