// The plain washer: form, sizes from the washer table, thickness warning, text and dimension.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Fixings/Washer.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace washerTests {

using namespace zelto::testing;

TEST(WasherTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<Washer>(), (Washer::Parameters{MetricSize::m4, true, 1.6}));
  EXPECT_EQ(Washer::examples().front(), defaultParameters<Washer>());
}

TEST(WasherTests, TheFormOffersEverySizeAndHidesTheThicknessOfTheStandard) {
  const ParameterSchema schema = Washer::schema();
  const auto& choice = std::get<ParameterField::Kind::Choice>(schema.fields[0].kind.payload());
  std::vector<std::string> ids;
  for (const ChoiceOption& option : choice.options) {
    ids.push_back(option.id);
    EXPECT_EQ(option.label.key(), option.id);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"M2", "M2.5", "M3", "M4", "M5", "M6", "M8"}));

  ParameterValues values = schema.defaults();
  EXPECT_FALSE(schema.fields[2].isVisible(values));
  values.set("standardThickness", ParameterValue::toggle(false));
  EXPECT_TRUE(schema.fields[2].isVisible(values));
}

TEST(WasherTests, EverySizeIsTheStandardWasherPiercedThrough) {
  for (const MetricSize size : allMetricSizes) {
    SCOPED_TRACE(std::string(rawValue(size)));
    const PlainWasher standard = ReferenceTables::plainWasher(size);
    const double outer = standard.outerDiameter().value / 2;
    const double inner = standard.innerDiameter().value / 2;
    const double h = standard.thickness().value;
    // The chosen thickness does not count while the standard one is on.
    const Solid washer = Washer::makeSolid({size, true, 7}, PrintProfile::standard());
    expectPrintableBody(washer, 1);
    expectVolume(washer, (standardCircleArea(outer) - standardCircleArea(inner)) * h, 1e-6);
    expectBounds(washer, {-outer, -outer, 0}, {outer, outer, h}, 1e-9 * outer);
    EXPECT_EQ(washer.section(h / 2).contours.size(), 2u);
  }
}

TEST(WasherTests, AChosenThicknessReplacesTheStandardOne) {
  const Solid washer = Washer::makeSolid({MetricSize::m6, false, 4}, PrintProfile::standard());
  expectPrintableBody(washer, 1);
  expectVolume(washer, (standardCircleArea(6) - standardCircleArea(3.2)) * 4, 1e-6);
  expectBounds(washer, {-6, -6, 0}, {6, 6, 4}, 1e-8);
}

TEST(WasherTests, PolyholesAndCompensationShapeOnlyTheHole) {
  PrintProfile polyholes = PrintProfile::standard();
  polyholes.polyholes = true;
  // d1 4.3: 4 r = 8.6, nine sides whose flats touch the circle.
  const Solid m4 = Washer::makeSolid({MetricSize::m4, true, 1.6}, polyholes);
  expectPrintableBody(m4, 1);
  expectVolume(m4, (standardCircleArea(4.5) - polygonArea(9, 2.15 / std::cos(std::numbers::pi / 9))) * 0.8, 1e-6);

  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  const Solid wide = Washer::makeSolid({MetricSize::m4, true, 1.6}, widened);
  expectVolume(wide, (standardCircleArea(4.5) - standardCircleArea(2.25)) * 0.8, 1e-6);
}

TEST(WasherTests, AWasherThinnerThanTwoLayersIsBuiltWithAWarning) {
  const auto layers = [](double height) {
    PrintProfile profile = PrintProfile::standard();
    profile.layerHeight = height;
    return profile;
  };
  const Lines onSize = {"screwSize: Rondelle plus fine que deux couches : choisissez une épaisseur. (warning)"};
  const Lines onThickness = {"thickness: Rondelle plus fine que deux couches : choisissez une épaisseur. (warning)"};
  const struct {
    Washer::Parameters parameters;
    double layerHeight;
    Lines issues;
  } cases[] = {
      {{MetricSize::m2, true, 5}, 0.2, onSize},  // 0.3 under 0.4, whatever the chosen thickness
      {{MetricSize::m2_5, true, 1.6}, 0.2, {}},
      {{MetricSize::m3, true, 1.6}, 0.2, {}},
      {{MetricSize::m8, true, 0.4}, 0.2, {}},
      {{MetricSize::m3, true, 1.6}, 0.25, {}},  // 0.5 against 0.5
      {{MetricSize::m3, true, 1.6}, 0.3, onSize},
      {{MetricSize::m2, false, 0.4}, 0.2, {}},
      {{MetricSize::m8, false, 0.4}, 0.25, onThickness},
  };
  for (const auto& c : cases) {
    const std::vector<ValidationIssue> issues = c.parameters.validationIssues(layers(c.layerHeight));
    EXPECT_EQ(issueLines(issues), c.issues) << rawValue(c.parameters.screwSize) << " " << c.layerHeight;
  }
  // A warning does not stop the build.
  const Solid thin = build<Washer>({MetricSize::m2, true, 1.6}, PrintProfile::standard());
  expectPrintableBody(thin, 1);
}

TEST(WasherTests, AHoleWidenedPastTheRingIsBlocking) {
  const Lines pierced = {"screwSize: Rondelle percée par le trou compensé. (blocking)"};
  // M3: 3.2 / 7 mm. Fourteen sides of radius 3.45 reach 3.54, past the flats of the disc at 3.49;
  // of radius 3.4, 3.487.
  const Washer::Parameters m3{MetricSize::m3, true, 1.6};
  EXPECT_EQ(issueLines(m3.validationIssues(polyholeProfile(3.7))), pierced);
  EXPECT_EQ(issueLines(m3.validationIssues(polyholeProfile(3.6))), Lines{});
}

TEST(WasherTests, TheDescriptionNamesTheSizeAndTheThicknessUsed) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(Washer::shortDescription({MetricSize::m4, true, 1.6}).string(), "Rondelle M4, 0,8 mm d'épaisseur");
  EXPECT_EQ(Washer::shortDescription({MetricSize::m3, false, 2}).string(), "Rondelle M3, 2 mm d'épaisseur");
  EXPECT_EQ(Washer::shortDescription({MetricSize::m2_5, false, 2.5}).string(), "Rondelle M2.5, 2,5 mm d'épaisseur");
}

TEST(WasherTests, TheDimensionIsTheNominalHoleAcrossTheTop) {
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.3; });
  const FunctionalDimension hole(Vector3D{-2.15, 0, 0.8}, Vector3D{2.15, 0, 0.8}, FunctionalDimension::Axis::x,
                                 {FunctionalDimension::View::top}, 1, false, std::nullopt, false, false, false,
                                 FunctionalDimension::Symbol::diameter, std::nullopt);
  EXPECT_EQ(Washer::dimensions({MetricSize::m4, true, 3}, widened), std::vector{hole});
  EXPECT_EQ(Washer::sectionPlane(Washer::Parameters{MetricSize::m4, true, 3}, widened), std::nullopt);
}

TEST(WasherTests, AHoleShrunkToNothingIsRefused) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -2.2; });
  EXPECT_EQ(refusalOf([&] {
              (void)Washer::makeSolid({MetricSize::m2, true, 1}, shrinking);
            }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace washerTests
}  // namespace zelto
