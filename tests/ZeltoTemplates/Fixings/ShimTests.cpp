// The shim: tapered or flat wedge, the screw slot, its rules, dimensions and bottom bevel.

#include <gtest/gtest.h>

#include <string>

#include "ZeltoTemplates/Fixings/Shim.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace shimTests {

using namespace zelto::testing;

TEST(ShimTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<Shim>(), (Shim::Parameters{60, 30, 5, 1, false, MetricSize::m5}));
  EXPECT_EQ(Shim::examples().front(), defaultParameters<Shim>());
}

TEST(ShimTests, TheWedgeSlopesFromTheThickEndToTheThinEnd) {
  const struct {
    Shim::Parameters parameters;
    double volume;
  } cases[] = {
      {{60, 30, 5, 1, false, MetricSize::m5}, 60 * 30 * 3},
      {{100, 20, 10, 0.6, false, MetricSize::m5}, 100 * 20 * 5.3},
      {{30, 25, 3, 3, false, MetricSize::m4}, 30 * 25 * 3},
  };
  for (const auto& c : cases) {
    const Shim::Parameters& p = c.parameters;
    SCOPED_TRACE(p.length.value);
    const Solid shim = Shim::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(shim, 0);
    expectVolume(shim, c.volume, 1e-9);
    expectBounds(shim, {-p.length / 2, -p.width / 2, 0}, {p.length / 2, p.width / 2, p.thickEnd}, 1e-9);
    // Thick at -x, thin at +x.
    const auto thinHalf = shim.section(Millimeters((p.thinEnd.value + p.thickEnd.value) / 2)).bounds();
    if (p.thinEnd < p.thickEnd) {
      ASSERT_TRUE(thinHalf.has_value());
      EXPECT_NEAR(thinHalf->max.x.value, 0, 1e-6);
    }
  }
}

TEST(ShimTests, TheSlotRunsFromTheThickEndToTheMiddle) {
  // Flat, 40 × 40 × 2, an M6 slot of the coarse series (7 mm wide).
  const Shim::Parameters p{40, 40, 2, 2, true, MetricSize::m6};
  EXPECT_EQ(p.slotWidth(), Millimeters(7));
  const Solid shim = Shim::makeSolid(p, PrintProfile::standard());
  // Open at the thick end: no hole through the part.
  expectPrintableBody(shim, 0);
  expectBounds(shim, {-20, -20, 0}, {20, 20, 2}, 1e-9);
  // The slot's rounded end reaches x = 0; its straight part runs out through the thick end.
  const double slotArea = (20 - 3.5) * 7 + standardCircleArea(3.5) / 2;
  expectVolume(shim, (40 * 40 - slotArea) * 2, 1e-3);
  const auto section = shim.section(Millimeters(1)).bounds();
  ASSERT_TRUE(section.has_value());
  EXPECT_NEAR(section->min.x.value, -20, 1e-9);
}

TEST(ShimTests, RulesAreTriedInOrderAndOnlyTheFirstIsReported) {
  const PrintProfile thickLayers = profileWith([](PrintProfile& p) { p.layerHeight = 0.3; });
  const Lines thinEnd = {"thinEnd: Le bout mince doit être moins épais que le bout épais. (blocking)"};
  const Lines narrow = {"width: Cale trop étroite pour la fente de vis. (blocking)"};
  const Lines fragile = {"thinEnd: Bout mince sous deux couches : il s'imprimera mal. (warning)"};
  const struct {
    Shim::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {{60, 30, 5, 1, false, MetricSize::m5}, PrintProfile::standard(), {}},
      {{60, 30, 2, 3, true, MetricSize::m8}, thickLayers, thinEnd},
      {{60, 6, 0.5, 0.6, true, MetricSize::m8}, thickLayers, thinEnd},
      // M8 coarse is 10 mm: at least 13.2 mm with a 0.4 mm nozzle.
      {{60, 13, 5, 1, true, MetricSize::m8}, PrintProfile::standard(), narrow},
      {{60, 13.2, 5, 1, true, MetricSize::m8}, PrintProfile::standard(), {}},
      {{60, 13, 5, 1, false, MetricSize::m8}, PrintProfile::standard(), {}},
      {{60, 13, 5, 0.5, true, MetricSize::m8}, thickLayers, narrow},
      {{60, 30, 5, 0.5, false, MetricSize::m5}, thickLayers, fragile},
      {{60, 30, 5, 0.6, false, MetricSize::m5}, thickLayers, {}},
  };
  for (const auto& c : cases) {
    const Shim::Parameters& p = c.parameters;
    EXPECT_EQ(issueLines(p.validationIssues(c.profile)), c.issues)
        << p.width.value << " " << p.thickEnd.value << " " << p.thinEnd.value << " slot " << p.slot;
  }
  // A warning still builds.
  expectPrintableBody(Shim::makeSolid({60, 30, 5, 0.5, false, MetricSize::m5}, thickLayers), 0);
}

TEST(ShimTests, TheScrewSizeIsShownOnlyWithTheSlot) {
  const ParameterSchema schema = Shim::schema();
  const ParameterField& screw = schema.fields.back();
  ASSERT_EQ(screw.key, "screwSize");
  ASSERT_TRUE(screw.visibility.has_value());
  EXPECT_EQ(*screw.visibility, ParameterField::Visibility::enabled("slot"));
}

TEST(ShimTests, DescriptionsAndDimensionsTellFlatFromTapered) {
  const ScopedLocale french("fr_FR");
  const Shim::Parameters tapered{60, 30, 5, 1, false, MetricSize::m5};
  const Shim::Parameters flat{40, 40, 2, 2, true, MetricSize::m6};
  EXPECT_EQ(Shim::shortDescription(tapered).string(), "Cale en pente de 1 à 5 mm, 60 mm de long");
  EXPECT_EQ(Shim::shortDescription(flat).string(), "Cale plate de 2 mm, 40 mm de long");
  EXPECT_EQ(Shim::shortDescription({100, 20, 10, 0.6, false, MetricSize::m5}).string(),
            "Cale en pente de 0,6 à 10 mm, 100 mm de long");

  const auto dimensions = Shim::dimensions(tapered, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 2u);
  EXPECT_EQ(dimensions[0].parameter, "thickEnd");
  EXPECT_EQ(dimensions[0].from, (Vector3D{-30, 0, 0}));
  EXPECT_EQ(dimensions[0].to, (Vector3D{-30, 0, 5}));
  EXPECT_EQ(dimensions[1].parameter, "thinEnd");
  EXPECT_EQ(dimensions[1].to, (Vector3D{30, 0, 1}));
  for (const FunctionalDimension& dimension : dimensions) {
    EXPECT_EQ(dimension.axis, FunctionalDimension::Axis::z);
    EXPECT_EQ(dimension.views, std::vector{FunctionalDimension::View::front});
  }
  const auto flatDimensions = Shim::dimensions(flat, PrintProfile::standard());
  ASSERT_EQ(flatDimensions.size(), 1u);
  EXPECT_EQ(flatDimensions[0].parameter, "thickEnd");
}

TEST(ShimTests, ANonPositiveThicknessIsRefused) {
  EXPECT_EQ(refusalOf([] {
              (void)Shim::makeSolid({60, 30, 5, 0, false, MetricSize::m5}, PrintProfile::standard());
            }),
            "thinEnd: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_NE(refusalOf([] {
              (void)Shim::makeSolid({60, 30, -1, -1, false, MetricSize::m5}, PrintProfile::standard());
            }),
            "");
}

const ChamferCase chamferCases[] = {
    {"tapered shim limited by a third of its thin end",
     [] {
       return Shim::makeSolid({60, 30, 5, 1, false, MetricSize::m5}, edgeRadius(1));
     },
     1.0 / 3, 0.9, 0},
    {"flat shim with a slot",
     [] {
       return Shim::makeSolid({40, 40, 2, 2, true, MetricSize::m6}, edgeRadius(0.5));
     },
     0.5, 1.5, 0},
    {"sharp shim",
     [] {
       return Shim::makeSolid({60, 30, 5, 1, false, MetricSize::m5}, edgeRadius(0));
     },
     0, 0.9, 0},
};

class ShimChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(ShimChamferTests, TheDistanceIsTheEdgeRadiusBoundedByTheThinEnd) { expectBoundedChamfer(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Shims, ShimChamferTests, ::testing::ValuesIn(chamferCases), chamferCaseName);

}  // namespace shimTests
}  // namespace zelto
