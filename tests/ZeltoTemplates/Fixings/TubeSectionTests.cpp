// The outline shared by the tube plug and the tube cap.

#include <gtest/gtest.h>

#include <string>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Fixings/TubeSection.hpp"
#include "ZeltoTemplates/Support/TubeSectionArea.hpp"

namespace zelto {
namespace tubeSectionTests {

using namespace zelto::testing;

TEST(TubeSectionTests, OutlinesHaveTheirSizeAcrossAndRoundedSquareCorners) {
  const struct {
    TubeSection section;
    double size;
  } cases[] = {
      {TubeSection::round, 20},
      {TubeSection::round, 4.8},
      // Corners of 2 (the ceiling), 1.98 and 0.5: the volume tells them apart.
      {TubeSection::square, 30},
      {TubeSection::square, 19.8},
      {TubeSection::square, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(rawValue(c.section)) + " " + std::to_string(c.size));
    const Solid prism = Solid::extrude(tubeSectionOutline(c.section, c.size), 1);
    expectClosedSolid(prism);
    expectVolume(prism, tubeSectionArea(c.section, c.size), 1e-9);
    // Corners of the round polygon lie on the circle, one of them on +x.
    const double half = c.size / 2;
    expectBounds(prism, {-half, -half, 0}, {half, half, 1}, 1e-9);
  }
}

TEST(TubeSectionTests, ASizeWithNothingLeftIsRefused) {
  for (const TubeSection section : allTubeSections) {
    for (const double size : {0.0, -0.4}) {
      EXPECT_EQ(refusalOf([&] { (void)tubeSectionOutline(section, size); }),
                "width: doit être strictement positif (reçu " + std::string(size == 0 ? "0.0" : "-0.4") + " mm).");
    }
  }
}

}  // namespace tubeSectionTests
}  // namespace zelto
