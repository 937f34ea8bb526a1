// The bevel of the bottom edges of the fixings: the printer profile's edge radius, bounded so that
// the bevel stays within the face the part stands on and below its first change of section.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Fixings/Bushing.hpp"
#include "ZeltoTemplates/Fixings/InsertBoss.hpp"
#include "ZeltoTemplates/Fixings/Spacer.hpp"
#include "ZeltoTemplates/Fixings/TubeCap.hpp"
#include "ZeltoTemplates/Fixings/TubePlug.hpp"
#include "ZeltoTemplates/Fixings/Washer.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace fixingChamferTests {

using namespace zelto::testing;
using Shape = Spacer::Shape;

const ChamferCase chamferCases[] = {
    {"standard washer limited by a third of its thickness",
     [] {
       return Washer::makeSolid({MetricSize::m4, true, 1.6}, edgeRadius(0.5));
     },
     0.8 / 3, 0.4, 1},
    // A quarter of the 1.4 mm ring: half of it, from both edges, would leave nothing.
    {"thick narrow washer",
     [] {
       return Washer::makeSolid({MetricSize::m2, false, 10}, edgeRadius(2));
     },
     0.35, 5, 1},
    {"sharp washer",
     [] {
       return Washer::makeSolid({MetricSize::m4, true, 1.6}, edgeRadius(0));
     },
     0, 0.4, 1},
    {"square spacer limited by a quarter of its wall",
     [] {
       return Spacer::makeSolid({Shape::square, 16, 2, MetricSize::m8, ClearanceSeries::coarse}, edgeRadius(3));
     },
     0.75, 1.5, 1},
    {"round spacer limited by a quarter of its wall",
     [] {
       return Spacer::makeSolid({Shape::round, 8, 10, MetricSize::m3, ClearanceSeries::medium}, edgeRadius(3));
     },
     0.575, 5, 1},
    {"flat spacer limited by half its height",
     [] {
       return Spacer::makeSolid({Shape::round, 10, 1, MetricSize::m3, ClearanceSeries::medium}, edgeRadius(2));
     },
     0.5, 0.75, 1},
    // The square hole's corners come within 0.34 mm of the outside.
    {"thin spacer with a polyhole",
     [] {
       return Spacer::makeSolid({Shape::round, 3.8, 10, MetricSize::m2, ClearanceSeries::fine}, edgeRadius(1, true));
     },
     (1.9 - 1.1 * std::sqrt(2.0)) / 4, 5, 1},
    {"insert plate limited by a third of its thickness",
     [] {
       return InsertBoss::makeSolid({MetricSize::m3, 2, 20, 8, 2.4}, edgeRadius(1));
     },
     0.8, 1.6, 0},
    // Inset by its whole 3 mm radius, a corner of the plate would shrink to a point.
    {"thick insert plate limited by its corners",
     [] {
       return InsertBoss::makeSolid({MetricSize::m3, 2, 20, 8, 10}, edgeRadius(5));
     },
     1.5, 5, 0},
    // The hole's floor lies 0.8 mm above the bed, inside the 10 mm plate.
    {"insert plate under a deep hole",
     [] {
       return InsertBoss::makeSolid({MetricSize::m8, 1, 20, 4.5, 10}, edgeRadius(1));
     },
     0.8 / 3, 5, 0},
    {"bushing limited by half its flange",
     [] {
       return Bushing::makeSolid({8, 12, 15, true, 18, 2}, edgeRadius(2));
     },
     1, 1.5, 1},
    {"bushing on a thin flange",
     [] {
       return Bushing::makeSolid({3, 6, 5, true, 9, 0.6}, edgeRadius(2));
     },
     0.3, 0.45, 1},
    // A quarter of the 2 mm wall it stands on.
    {"bushing without a flange",
     [] {
       return Bushing::makeSolid({6, 10, 8, false, 14, 1.5}, edgeRadius(2));
     },
     0.5, 4, 1},
    {"low bushing limited by a third of its height",
     [] {
       return Bushing::makeSolid({4, 12, 1.5, false, 14, 1}, edgeRadius(2));
     },
     0.5, 0.75, 1},
    {"plug limited by a third of its collar",
     [] {
       return TubePlug::makeSolid({TubeSection::round, 20, 10, 25, 3, true}, edgeRadius(5));
     },
     1, 2, 0},
    {"square plug",
     [] {
       return TubePlug::makeSolid({TubeSection::square, 26, 12, 30, 3, true}, edgeRadius(0.5));
     },
     0.5, 2, 0},
    {"sharp plug",
     [] {
       return TubePlug::makeSolid({TubeSection::round, 20, 10, 25, 3, true}, edgeRadius(0));
     },
     0, 2, 0},
    {"cap limited by half its wall",
     [] {
       return TubeCap::makeSolid({TubeSection::round, 20, 12, 2, 2}, edgeRadius(5));
     },
     1, 1.5, 0},
    {"cap with a thin wall",
     [] {
       return TubeCap::makeSolid({TubeSection::round, 8, 10, 1.6, 1.6}, edgeRadius(0.5));
     },
     0.5, 1, 0},
    // Half its wall would reach past the bore's floor, 0.8 mm above the bed.
    {"cap with a thin closed end",
     [] {
       return TubeCap::makeSolid({TubeSection::round, 20, 12, 5, 0.8}, edgeRadius(5));
     },
     0.4, 0.6, 0},
    {"square cap",
     [] {
       return TubeCap::makeSolid({TubeSection::square, 25, 15, 2, 3}, edgeRadius(2));
     },
     1, 2, 0},
};

class FixingChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(FixingChamferTests, TheDistanceIsTheEdgeRadiusBoundedByThePart) { expectBoundedChamfer(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Fixings, FixingChamferTests, ::testing::ValuesIn(chamferCases), chamferCaseName);

TEST(FixingChamferTests, EveryExampleBuildsWithRoundedEdgesAndWidenedPolyholes) {
  // Widened polyholes leave the thinnest walls to bevel.
  PrintProfile profile = edgeRadius(2, true);
  profile.holeCompensation = 0.3;
  const TemplateDescriptor descriptors[] = {
      TemplateDescriptor::forTemplate<Washer>(),     TemplateDescriptor::forTemplate<Spacer>(),
      TemplateDescriptor::forTemplate<InsertBoss>(), TemplateDescriptor::forTemplate<Bushing>(),
      TemplateDescriptor::forTemplate<TubePlug>(),   TemplateDescriptor::forTemplate<TubeCap>()};
  for (const TemplateDescriptor& descriptor : descriptors) {
    for (std::size_t i = 0; i < descriptor.examples().size(); ++i) {
      SCOPED_TRACE(descriptor.id().rawValue + " example " + std::to_string(i + 1));
      const Solid solid = descriptor.build(descriptor.examples()[i], profile);
      expectClosedSolid(solid);
      const auto bounds = solid.boundingBox();
      ASSERT_TRUE(bounds.has_value());
      EXPECT_NEAR(bounds->min.z.value, 0, 1e-9);
    }
  }
}

}  // namespace fixingChamferTests
}  // namespace zelto
