// The bevel of the bottom edges that the printer profile's edge radius asks for, bounded by each
// template to its own measures.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "ZeltoTemplates/Shapes/BlockShape.hpp"
#include "ZeltoTemplates/Shapes/ConeShape.hpp"
#include "ZeltoTemplates/Shapes/CylinderShape.hpp"
#include "ZeltoTemplates/Shapes/FlatRingShape.hpp"
#include "ZeltoTemplates/Shapes/FrustumShape.hpp"
#include "ZeltoTemplates/Shapes/TubeShape.hpp"
#include "ZeltoTemplates/Shapes/WedgeShape.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace bottomChamferTests {

using namespace zelto::testing;

const ChamferCase chamferCases[] = {
    {"box limited by a third of its height",
     [] {
       return BlockShape::makeSolid({100, 60, 5, 4}, edgeRadius(2));
     },
     5.0 / 3, 2.5, 0},
    {"box limited by a quarter of its side",
     [] {
       return BlockShape::makeSolid({4, 4, 30, 0}, edgeRadius(2));
     },
     1, 15, 0},
    {"sharp box",
     [] {
       return BlockShape::makeSolid({40, 30, 20, 0}, edgeRadius(1));
     },
     1, 10, 0},
    // Limited by half its corner radius: inset by the whole radius, a corner would vanish.
    {"box with small rounded corners",
     [] {
       return BlockShape::makeSolid({40, 30, 20, 0.5}, edgeRadius(1));
     },
     0.25, 10, 0},
    {"box with rounded corners",
     [] {
       return BlockShape::makeSolid({40, 30, 20, 3}, edgeRadius(2));
     },
     1.5, 10, 0},
    {"box with large rounded corners",
     [] {
       return BlockShape::makeSolid({40, 30, 20, 15}, edgeRadius(2));
     },
     2, 10, 0},
    {"thin cylinder",
     [] {
       return CylinderShape::makeSolid({4, 20}, edgeRadius(2));
     },
     1, 10, 0},
    {"flat cylinder",
     [] {
       return CylinderShape::makeSolid({30, 1.5}, edgeRadius(2));
     },
     0.5, 0.75, 0},
    {"cylinder",
     [] {
       return CylinderShape::makeSolid({30, 20}, edgeRadius(2));
     },
     2, 10, 0},
    {"tube",
     [] {
       return TubeShape::makeSolid({30, 2, 40, false}, edgeRadius(1));
     },
     0.5, 20, 1},
    {"low tube",
     [] {
       return TubeShape::makeSolid({30, 8, 1.2, false}, edgeRadius(1));
     },
     0.4, 0.6, 1},
    // A quarter of its 1 mm width, not of the 2 mm between the diameters.
    {"narrow ring",
     [] {
       return FlatRingShape::makeSolid({12, 10, 3}, edgeRadius(1));
     },
     0.25, 1.5, 1},
    {"no edge radius",
     [] {
       return CylinderShape::makeSolid({30, 20}, edgeRadius(0));
     },
     0, 10, 0},
    {"negative edge radius",
     [] {
       return TubeShape::makeSolid({30, 2, 40, false}, edgeRadius(-1));
     },
     0, 20, 1},
};

class BoundedChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(BoundedChamferTests, TheDistanceIsTheEdgeRadiusBoundedByThePart) { expectBoundedChamfer(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Shapes, BoundedChamferTests, ::testing::ValuesIn(chamferCases), chamferCaseName);

TEST(BottomChamferTests, APrismLosesTheBevelOfItsBottomBand) {
  // A 45° band under a sharp block: the prismatoid between the inset outline and the full one.
  const double w = 40, d = 30, h = 20, c = 1;
  const Solid block = BlockShape::makeSolid({w, d, h, 0}, edgeRadius(c));
  const double band = c / 6 * ((w - 2 * c) * (d - 2 * c) + 4 * (w - c) * (d - c) + w * d);
  expectPrintableBody(block, 0);
  expectVolume(block, w * d * (h - c) + band, 1e-9);
  expectBounds(block, {-w / 2, -d / 2, 0}, {w / 2, d / 2, h});
}

TEST(BottomChamferTests, TaperedPartsAndWedgesAreNeverChamfered) {
  const std::function<Solid(const PrintProfile&)> builds[] = {
      [](const PrintProfile& p) {
        return ConeShape::makeSolid({30, 30}, p);
      },
      [](const PrintProfile& p) {
        return FrustumShape::makeSolid({40, 20, 30}, p);
      },
      [](const PrintProfile& p) {
        return WedgeShape::makeSolid({60, 30, 20}, p);
      },
  };
  for (const auto& build : builds) {
    expectSameVolume(build(edgeRadius(2)), build(edgeRadius(0)));
  }
}

}  // namespace bottomChamferTests
}  // namespace zelto
