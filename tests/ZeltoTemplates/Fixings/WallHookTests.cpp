// The wall hook: form, the three blocking rules, side outline, screw holes and text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoTemplates/Fixings/WallHook.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace wallHookTests {

using namespace zelto::testing;

TEST(WallHookTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<WallHook>(), (WallHook::Parameters{15, 30, 15, 60, 5, 2, MetricSize::m4}));
  EXPECT_EQ(WallHook::examples().front(), defaultParameters<WallHook>());
}

TEST(WallHookTests, NarrowLowOrShortHooksAreBlockedInFieldOrder) {
  const std::string narrow = "width: Crochet trop étroit pour le trou de vis. (blocking)";
  const std::string low = "plateHeight: Platine trop basse pour ce nombre de trous. (blocking)";
  const std::string shortArm = "reach: Bras trop court pour l'épaisseur choisie. (blocking)";
  const struct {
    WallHook::Parameters parameters;
    Lines issues;
  } cases[] = {
      {{10, 30, 15, 60, 5, 1, MetricSize::m8}, {narrow}},  // 10.6 needed
      {{11, 30, 15, 60, 5, 1, MetricSize::m8}, {}},
      {{8, 30, 15, 60, 5, 2, MetricSize::m4}, {}},
      {{15, 40, 15, 40, 10, 3, MetricSize::m8}, {low}},  // 43 needed
      {{15, 40, 15, 43, 10, 3, MetricSize::m8}, {}},
      {{15, 14, 10, 60, 5, 2, MetricSize::m4}, {shortArm}},
      {{15, 15, 10, 60, 5, 2, MetricSize::m4}, {}},
      {{8, 14, 10, 30, 5, 3, MetricSize::m8}, {narrow, low, shortArm}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.width.value << " " << c.parameters.plateHeight.value << " " << c.parameters.reach.value;
  }
}

// The M3 hole (Ø 3.4) widened and cut as a polyhole: inside 2.6 mm of a 5.2 mm wide hook, and
// inside the 2.9 mm (its radius and three nozzle widths) above the top hole.
TEST(WallHookTests, TheCompensatedHoleMustLeaveAWallAcrossThePlateAndAboveTheTopHole) {
  const std::string width = "width: Crochet percé par le trou compensé. (blocking)";
  const std::string top = "plateHeight: Platine percée par le trou compensé. (blocking)";
  const WallHook::Parameters narrow{5.2, 30, 15, 60, 5, 2, MetricSize::m3};
  const WallHook::Parameters hook{15, 30, 15, 60, 5, 2, MetricSize::m3};
  const PrintProfile round = profileWith([](PrintProfile& p) { p.holeCompensation = 2.25; });
  const struct {
    WallHook::Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      // Ten sides of radius 2.5 reach 2.6287; of radius 2.45, 2.5761.
      {narrow, polyholeProfile(1.6), {width}},
      {narrow, polyholeProfile(1.5), {}},
      // Eleven sides of radius 2.825 reach 2.9443; of radius 2.75, 2.8661; a circle 2.825.
      {hook, polyholeProfile(2.25), {top}},
      {hook, polyholeProfile(2.1), {}},
      {hook, round, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.width.value << " " << c.profile.holeCompensation.value;
  }
  expectHoleWallLimit<WallHook>(hook, polyholeProfile(2.1), polyholeProfile(2.25), top, 2);
}

TEST(WallHookTests, HolesSpreadFromAboveTheArmToTheTopOrSitAtTheTop) {
  const struct {
    WallHook::Parameters parameters;
    std::vector<double> heights;
  } cases[] = {
      {{15, 30, 15, 60, 5, 2, MetricSize::m4}, {9.65, 56.55}},
      {{10, 15, 8, 35, 4, 1, MetricSize::m3}, {32.1}},
      // M5 (5.5): from 7 + 2.4 + 2.75 to 90 − 2.75 − 1.2.
      {{25, 60, 25, 90, 7, 3, MetricSize::m5}, {12.15, 49.1, 86.05}},
  };
  for (const auto& c : cases) {
    const std::vector<double> heights = c.parameters.holeHeights(PrintProfile::standard());
    ASSERT_EQ(heights.size(), c.heights.size());
    for (std::size_t i = 0; i < heights.size(); ++i) {
      EXPECT_NEAR(heights[i], c.heights[i], 1e-9);
    }
  }
}

TEST(WallHookTests, TheSideOutlineIsExtrudedAcrossTheWidthAndPiercedThroughThePlate) {
  const struct {
    WallHook::Parameters parameters;
    double outlineArea;
    double holeRadius;
  } cases[] = {
      // 30 × 5 arm, 5 × 55 plate above it, 5 × 10 tip above it.
      {{15, 30, 15, 60, 5, 2, MetricSize::m4}, 475, 2.25},
      {{25, 60, 25, 90, 7, 3, MetricSize::m5}, 60 * 7 + 7 * 83 + 7 * 18, 2.75},
      {{10, 15, 8, 35, 4, 1, MetricSize::m3}, 15 * 4 + 4 * 31 + 4 * 4, 1.7},
  };
  for (const auto& c : cases) {
    const WallHook::Parameters& p = c.parameters;
    SCOPED_TRACE(p.reach.value);
    const Solid hook = build<WallHook>(p, PrintProfile::standard());
    expectPrintableBody(hook, static_cast<int>(p.holes));
    const double t = p.thickness.value;
    expectVolume(hook,
                 (c.outlineArea * p.width.value) - static_cast<double>(p.holes) * standardCircleArea(c.holeRadius) * t,
                 1e-6);
    const double halfWidth = p.width.value / 2;
    expectBounds(hook, {0, -halfWidth, 0}, {p.reach.value, halfWidth, p.plateHeight.value}, 1e-9);
    // Through a hole's centre the plate is cut in two; just over the top hole it is whole.
    const std::vector<double> heights = p.holeHeights(PrintProfile::standard());
    const std::size_t tip = heights.front() < p.tipHeight.value ? 1 : 0;
    EXPECT_EQ(hook.section(heights.front()).contours.size(), 2 + tip);
    EXPECT_EQ(hook.section(heights.back() + c.holeRadius + 0.01).contours.size(), 1u);
  }
}

TEST(WallHookTests, PolyholesAndCompensationShapeTheHolesOnly) {
  const WallHook::Parameters hook{15, 30, 15, 60, 5, 2, MetricSize::m4};
  PrintProfile polyholes = PrintProfile::standard();
  polyholes.polyholes = true;
  // Nine flats touching the circle of 2.25.
  const double nine = polygonArea(9, 2.25 / std::cos(std::numbers::pi / 9));
  expectVolume(build<WallHook>(hook, polyholes), 475 * 15 - 2 * nine * 5, 1e-6);
  const PrintProfile unrelated = profileWith([](PrintProfile& p) {
    p.edgeRadius = 2;
    p.fitClearance = 0.5;
    p.layerHeight = 0.3;
  });
  expectVolume(build<WallHook>(hook, unrelated), 475 * 15 - 2 * standardCircleArea(2.25) * 5, 1e-6);
}

TEST(WallHookTests, UnbuildableHolesAreRefused) {
  const PrintProfile shrinking = profileWith([](PrintProfile& p) { p.holeCompensation = -4.5; });
  EXPECT_EQ(refusalOf([&] {
              (void)WallHook::makeSolid({15, 30, 15, 60, 5, 2, MetricSize::m4}, shrinking);
            }),
            "diameter: doit être strictement positif (reçu 0.0 mm).");
  for (const std::int64_t holes : {std::int64_t{0}, std::int64_t{4}, std::int64_t{1} << 40}) {
    EXPECT_EQ(refusalOf([&] {
                (void)WallHook::makeSolid({15, 30, 15, 60, 5, holes, MetricSize::m4}, PrintProfile::standard());
              }),
              "holes: doit être compris entre 1 et 3 (reçu " + std::to_string(holes) + ").");
  }
}

TEST(WallHookTests, TheDescriptionNamesTheReach) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(WallHook::shortDescription({15, 30, 15, 60, 5, 2, MetricSize::m4}).string(), "Crochet mural de 30 mm");
  EXPECT_EQ(WallHook::shortDescription({15, 32.5, 15, 60, 5, 2, MetricSize::m4}).string(), "Crochet mural de 32,5 mm");
}

}  // namespace wallHookTests
}  // namespace zelto
