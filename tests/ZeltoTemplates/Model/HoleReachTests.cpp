// How far a cut hole reaches from its axis, against which walls are measured.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZeltoTemplates/Model/HoleReach.hpp"

namespace zelto {
namespace {

TEST(HoleReachTests, TheWidenedRadiusOrThePolyholesCircumradius) {
  const struct {
    double diameter;
    double compensation;
    bool polyholes;
    double reach;
  } cases[] = {
      {3.4, 0, false, 1.7},
      {3.4, 0.2, false, 1.8},
      {3.4, 0, true, 1.7 / std::cos(std::numbers::pi / 7)},
      {4.7, 0, true, 2.35 / std::cos(std::numbers::pi / 9)},
      {1.4, 0, true, 1.4},  // three sides: twice the radius
      {2.4, -0.5, true, 0.95 / std::cos(std::numbers::pi / 4)},
      // Not a hole at all: handed back unchanged for the caller's own bound.
      {0.5, -0.5, true, 0},
      {0.5, -1.5, true, -0.5},
  };
  for (const auto& c : cases) {
    PrintProfile profile = PrintProfile::standard();
    profile.holeCompensation = c.compensation;
    profile.polyholes = c.polyholes;
    EXPECT_NEAR(holeReach(c.diameter, profile).value, c.reach, 1e-12)
        << c.diameter << " " << c.compensation << " " << c.polyholes;
  }
}

}  // namespace
}  // namespace zelto
