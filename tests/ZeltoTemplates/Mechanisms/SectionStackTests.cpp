// Parts drawn as stacks of sections, with the bed bevel as a section of its own.

#include "ZeltoTemplates/Mechanisms/SectionStack.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ZeltoTemplates/Building/BottomChamfer.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace sectionStackTests {

using namespace zelto::testing;

// A 10 mm square block with a 4 mm square hole, 10 high, as two rings.
struct HollowBlock {
  Profile2D profile{
      std::vector<Profile2D::Contour>{{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}}};
  std::vector<Solid::Ring> rings() const {
    std::vector<Solid::Ring> rings;
    for (const double z : {0.0, 10.0}) {
      Solid::Ring ring;
      for (const Profile2D::Contour& contour : profile.contours) {
        std::vector<Solid::RingPoint> points;
        for (const Point2D& p : contour) {
          points.push_back({p.x.value, p.y.value, z});
        }
        ring.push_back(points);
      }
      rings.push_back(ring);
    }
    return rings;
  }
};

TEST(SectionStackTests, TheBevelIsAnInsetSectionOnTheBed) {
  const HollowBlock block;
  const Solid plain = stackedSections(block.rings(), block.profile, 0);
  expectPrintableBody(plain, 1);
  expectVolume(plain, 10 * (100 - 16));
  // Beveled by 1: the outline's band holds (8 + 2z)² and the hole's (6 - 2z)² over z = 0 … 1.
  const Solid bevelled = stackedSections(block.rings(), block.profile, 1);
  expectPrintableBody(bevelled, 1);
  const double band = (1000.0 - 512.0) / 6 - (216.0 - 64.0) / 6;
  expectVolume(bevelled, 9 * 84 + band);
  expectSameVolume(bevelled, chamferingBottom(plain, 1));
  expectBounds(bevelled, {-5, -5, 0}, {5, 5, 10});
}

TEST(SectionStackTests, ABevelWiderThanTheWallIsRefused) {
  const HollowBlock block;
  EXPECT_EQ(refusalOf([&] { (void)stackedSections(block.rings(), block.profile, 1.6); }),
            "distance: dépasse le rayon d'un coin ou la largeur d'un détail du profil.");
}

}  // namespace sectionStackTests
}  // namespace zelto
