#include "ZeltoTemplates/Shapes/BlockShape.hpp"

#include <gtest/gtest.h>

#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace blockShapeTests {

using namespace zelto::testing;
using Parameters = BlockShape::Parameters;

TEST(BlockShapeTests, FormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<BlockShape>(), (Parameters{40, 30, 20, 0}));
  EXPECT_EQ(BlockShape::examples().front(), defaultParameters<BlockShape>());
}

TEST(BlockShapeTests, TheRadiusMayReachHalfTheSmallerSide) {
  const struct {
    Parameters parameters;
    Lines issues;
  } cases[] = {
      {{40, 20, 20, 10}, {}},
      {{20, 40, 20, 10}, {}},
      {{40, 20, 20, 10.5}, {"edgeRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)"}},
      {{20, 40, 2, 10.01}, {"edgeRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)"}},
      // The height is not compared with the radius.
      {{40, 40, 1, 15}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.edgeRadius.value;
  }
}

TEST(BlockShapeTests, ACubeIsToldApartBeforeRounding) {
  const ScopedLocale french("fr_FR");
  const struct {
    Parameters parameters;
    std::string text;
  } cases[] = {
      {{40, 30, 20, 0}, "Pavé 40 × 30 × 20 mm"},    {{20, 20, 20, 3}, "Cube de 20 mm"},
      {{20, 20, 20.04, 0}, "Pavé 20 × 20 × 20 mm"}, {{100, 60, 5.5, 4}, "Pavé 100 × 60 × 5,5 mm"},
      {{12.5, 12.5, 12.5, 0}, "Cube de 12,5 mm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlockShape::shortDescription(c.parameters).string(), c.text);
  }
}

TEST(BlockShapeTests, SharpBlocksAreCentredOnTheBed) {
  for (const Parameters& block : {Parameters{40, 30, 20, 0}, Parameters{20, 20, 20, 0}, Parameters{4, 4, 30, 0}}) {
    const Solid solid = BlockShape::makeSolid(block, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    expectVolume(solid, block.width.value * block.depth.value * block.height.value);
    expectBounds(solid, {-block.width / 2, -block.depth / 2, 0}, {block.width / 2, block.depth / 2, block.height});
  }
}

TEST(BlockShapeTests, RoundedEdgesFollowTheStandardCircle) {
  // The four quarter arcs make one polygon of the standard count for the radius.
  const auto roundedVolume = [](const Parameters& p) {
    const double r = p.edgeRadius.value;
    return (p.width.value * p.depth.value - 4 * r * r + standardCircleArea(r)) * p.height.value;
  };
  for (const Parameters& block : {Parameters{100, 60, 5, 4}, Parameters{15, 15, 60, 2}, Parameters{40, 20, 7, 10}}) {
    const Solid solid = BlockShape::makeSolid(block, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    expectVolume(solid, roundedVolume(block));
    expectBounds(solid, {-block.width / 2, -block.depth / 2, 0}, {block.width / 2, block.depth / 2, block.height});
  }
}

TEST(BlockShapeTests, TheOutlineRefusesARadiusBeyondHalfASide) {
  EXPECT_EQ(refusalOf([] {
              (void)BlockShape::makeSolid({40, 20, 20, 10.5}, PrintProfile::standard());
            }),
            "cornerRadius: dépasse la moitié du plus petit côté.");
  EXPECT_EQ(refusalOf([] {
              (void)BlockShape::makeSolid({40, 20, 0, 0}, PrintProfile::standard());
            }),
            "height: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace blockShapeTests
}  // namespace zelto
