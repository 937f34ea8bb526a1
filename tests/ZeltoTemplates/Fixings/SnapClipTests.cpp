// The snap clip: form, ring and tab rules, open ring with lips, screw tab and text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Fixings/SnapClip.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace snapClipTests {

using namespace zelto::testing;

PrintProfile nozzle(double diameter) {
  PrintProfile profile = PrintProfile::standard();
  profile.nozzleDiameter = diameter;
  return profile;
}

TEST(SnapClipTests, TheFormDefaultsAreTheFirstExampleAndTheScrewFollowsTheTab) {
  EXPECT_EQ(defaultParameters<SnapClip>(), (SnapClip::Parameters{20, 0.3, 2.4, 10, 100, true, MetricSize::m4}));
  EXPECT_EQ(SnapClip::examples().front(), defaultParameters<SnapClip>());
  const ParameterSchema schema = SnapClip::schema();
  ParameterValues values = schema.defaults();
  EXPECT_TRUE(schema.fields[6].isVisible(values));
  values.set("mountingTab", ParameterValue::toggle(false));
  EXPECT_FALSE(schema.fields[6].isVisible(values));
}

TEST(SnapClipTests, AThinRingWarnsAndANarrowTabBlocksEachOnItsOwn) {
  const std::string thin = "thickness: Anneau plus fin que trois lignes de buse : il cassera à l'ouverture. (warning)";
  const std::string narrow = "width: Clip trop étroit pour le trou de la patte. (blocking)";
  const struct {
    double nozzle;
    double thickness;
    double width;
    bool tab;
    MetricSize screw;
    Lines issues;
  } cases[] = {
      {0.6, 1.8, 10, true, MetricSize::m4, {}},
      {0.6, 1.7, 10, true, MetricSize::m4, {thin}},
      {0.4, 2.4, 6, true, MetricSize::m4, {narrow}},  // 6.1 needed
      {0.4, 2.4, 6.1, true, MetricSize::m4, {}},
      {0.4, 2.4, 6.5, true, MetricSize::m4, {}},
      {0.4, 2.4, 4, false, MetricSize::m8, {}},
      // A thin ring does not hide a tab too narrow for its hole: both are reported.
      {0.6, 1.5, 6, true, MetricSize::m4, {thin, narrow}},
      {0.6, 1.5, 4, true, MetricSize::m8, {thin, narrow}},
  };
  for (const auto& c : cases) {
    const SnapClip::Parameters parameters{20, 0.3, c.thickness, c.width, 100, c.tab, c.screw};
    EXPECT_EQ(issueLines(parameters.validationIssues(nozzle(c.nozzle))), c.issues)
        << c.nozzle << " " << c.thickness << " " << c.width;
  }
  // Blocked, so never built in two pieces.
  EXPECT_THROW((void)build<SnapClip>({20, 0.3, 1.5, 4, 100, true, MetricSize::m8}, nozzle(0.6)), TemplateError);
}

// The M3 hole (Ø 3.4) through the tab and the ring's back, in a clip 6 mm wide: twelve sides of
// radius 2.925 reach 3.0282, past its 3 mm sides; of radius 2.875, 2.9764; a circle 2.925.
TEST(SnapClipTests, TheCompensatedHoleMustLeaveAWallAcrossTheClip) {
  const std::string pierced = "width: Clip percé par le trou compensé. (blocking)";
  const SnapClip::Parameters clip{12, 0.3, 2, 6, 100, true, MetricSize::m3};
  const PrintProfile round = profileWith([](PrintProfile& p) { p.holeCompensation = 2.45; });
  EXPECT_EQ(issueLines(clip.validationIssues(polyholeProfile(2.45))), Lines{pierced});
  EXPECT_EQ(issueLines(clip.validationIssues(polyholeProfile(2.35))), Lines{});
  EXPECT_EQ(issueLines(clip.validationIssues(round)), Lines{});
  EXPECT_EQ(issueLines(SnapClip::Parameters{12, 0.3, 2, 6, 100, false, MetricSize::m3}.validationIssues(
                polyholeProfile(2.45))),
            Lines{});
  // Sound, one body of genus 3: the tab holds by a bridge above the hole and one below it, and the
  // hole runs through tab and ring. Pierced, both bridges and the ring's back are cut through.
  expectHoleWallLimit<SnapClip>(clip, polyholeProfile(2.35), polyholeProfile(2.45), pierced, 3);
}

// The ring less its opening, with the two lips: half of each lip lies in the gap.
double openRingVolume(const SnapClip::Parameters& p) {
  const double ri = p.boreRadius().value;
  const double ro = ri + p.thickness.value;
  const double kept = (360 - p.opening.value) / 360;
  const double lip = p.thickness.value / 2;
  return (kept * std::numbers::pi * (ro * ro - ri * ri) + std::numbers::pi * lip * lip) * p.width.value;
}

TEST(SnapClipTests, TheOpenRingFacesUpAndHasRoundedLips) {
  const SnapClip::Parameters cases[] = {
      {8, 0.2, 1.6, 6, 90, false, MetricSize::m3},
      {20, 0.3, 2.4, 10, 60, false, MetricSize::m4},
      {20, 0.3, 2.4, 10, 140, false, MetricSize::m4},  // the widest opening still cuts through
  };
  for (const SnapClip::Parameters& p : cases) {
    SCOPED_TRACE(p.opening.value);
    const Solid clip = build<SnapClip>(p, PrintProfile::standard());
    expectPrintableBody(clip, 0);
    // Polygons of 0.01 mm chords against the closed form of circles.
    expectVolume(clip, openRingVolume(p), 3e-3);
    const double ri = p.boreRadius().value;
    const double ro = ri + p.thickness.value;
    const double h = p.opening.value * std::numbers::pi / 360;
    const double mid = ri + p.thickness.value / 2;
    // Down to the ring's back, up to the lips' tops, which stand above the cut ends of the ring.
    expectBounds(clip, {-ro, -ro, 0}, {ro, mid * std::cos(h) + p.thickness.value / 2, p.width.value}, 1e-9);
    // Nothing of the ring at the top of the gap.
    EXPECT_EQ(clip.section(p.width / 2).contours.size(), 1u);
  }
}

TEST(SnapClipTests, TheTabIsPiercedThroughIntoTheBore) {
  const SnapClip::Parameters p{20, 0.3, 2.4, 10, 100, true, MetricSize::m4};
  const Solid clip = build<SnapClip>(p, PrintProfile::standard());
  // The tab touches the ring's back only within 2.2 mm of x = 0, where the 4.5 mm hole passes: it
  // holds by a bridge above the hole and one below it (one loop), and the hole runs through the
  // tab and through the ring's wall (two more).
  expectPrintableBody(clip, 3);
  // ri 9.85, ro 12.25: the tab's back lies 2t − 0.2 behind the ring.
  const auto bounds = clip.boundingBox();
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->min.y.value, -12.25 - 4.8 + 0.2, 1e-9);
  EXPECT_NEAR(bounds->min.x.value, -12.25, 1e-9);
  EXPECT_NEAR(bounds->max.x.value, 12.25, 1e-9);
  // At mid-width the hole splits both the ring's back and the tab in two; below it the clip is one
  // piece.
  EXPECT_EQ(clip.section(5).contours.size(), 4u);
  EXPECT_EQ(clip.section(2.5).contours.size(), 1u);
}

TEST(SnapClipTests, PolyholesShapeOnlyTheTabsHole) {
  const SnapClip::Parameters withTab{20, 0.3, 2.4, 10, 100, true, MetricSize::m4};
  PrintProfile polyholes = PrintProfile::standard();
  polyholes.polyholes = true;
  const Solid round = build<SnapClip>(withTab, PrintProfile::standard());
  const Solid prism = build<SnapClip>(withTab, polyholes);
  expectPrintableBody(prism, 3);
  // Nine flats touching the circle of 2.25 take more away than the fine polygon on it, along 4.8 + 0.4.
  EXPECT_LT(prism.volume().value, round.volume().value);
  const SnapClip::Parameters bare{20, 0.3, 2.4, 10, 100, false, MetricSize::m4};
  const PrintProfile changed = profileWith([](PrintProfile& p) {
    p.polyholes = true;
    p.holeCompensation = 0.4;
    p.edgeRadius = 2;
    p.fitClearance = 0.5;
  });
  expectSameVolume(build<SnapClip>(bare, changed), build<SnapClip>(bare, PrintProfile::standard()));
}

TEST(SnapClipTests, TheDimensionIsTheBoreAcrossTheTop) {
  const FunctionalDimension bore(Vector3D{-9.85, 0, 10}, Vector3D{9.85, 0, 10}, FunctionalDimension::Axis::x,
                                 {FunctionalDimension::View::top}, 1, false, std::nullopt, false, false, false,
                                 FunctionalDimension::Symbol::diameter, std::nullopt);
  EXPECT_EQ(SnapClip::dimensions({20, 0.3, 2.4, 10, 100, true, MetricSize::m4}, PrintProfile::standard()),
            std::vector{bore});
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(SnapClip::shortDescription({20, 0.3, 2.4, 10, 100, true, MetricSize::m4}).string(),
            "Clip pour tube de 20 mm");
  EXPECT_EQ(SnapClip::shortDescription({12.5, 0.3, 2, 8, 100, true, MetricSize::m3}).string(),
            "Clip pour tube de 12,5 mm");
}

TEST(SnapClipTests, AHoleShrunkToNothingIsRefusedOnlyWithTheTab) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -4.5; });
  EXPECT_EQ(refusalOf([&] {
              (void)SnapClip::makeSolid({20, 0.3, 2.4, 10, 100, true, MetricSize::m4}, shrinking);
            }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
  EXPECT_EQ(refusalOf([&] {
              (void)SnapClip::makeSolid({20, 0.3, 2.4, 10, 100, false, MetricSize::m4}, shrinking);
            }),
            "");
}

}  // namespace snapClipTests
}  // namespace zelto
