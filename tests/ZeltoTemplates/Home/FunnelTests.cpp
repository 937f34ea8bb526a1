// The funnel: checks, the revolved wall with and without rim, vent ribs, hanging tab, bevel and
// text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Home/Funnel.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace funnelTests {

using namespace zelto::testing;
using Cone = Funnel::Parameters;

const Cone standard{100, 60, 14, 30, 1.6, true, true, false};

Cone bare(Cone funnel, bool rim) {
  funnel.rim = rim;
  funnel.ventRibs = false;
  funnel.hangingTab = false;
  return funnel;
}

// The volume of the wall's section (r, z) revolved with as many segments as the standard
// tessellation gives its outermost radius: the first moment about the axis, scaled by the ratio of
// a polygonal revolution to the exact one.
double revolvedVolume(const std::vector<std::array<double, 2>>& section) {
  double moment = 0;
  double outermost = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const auto [x0, y0] = section[i];
    const auto [x1, y1] = section[(i + 1) % section.size()];
    moment += (x0 + x1) * (x0 * y1 - x1 * y0) / 6;
    outermost = std::max(outermost, x0);
  }
  const double n = static_cast<double>(Tessellation::standard.segmentsForRadius(outermost));
  return n * std::sin(2 * std::numbers::pi / n) / (2 * std::numbers::pi) * 2 * std::numbers::pi * moment;
}

// The wall alone, its rim's outer bed edge bevelled by `bevel`.
double wallVolume(const Cone& p, double bevel = 0) {
  const double R = p.diameter.value / 2;
  const double rs = p.spoutDiameter.value / 2;
  const double w = p.wallThickness.value;
  const double h = p.coneHeight.value;
  const double top = h + p.spoutLength.value;
  std::vector<std::array<double, 2>> section{{R - w, 0}};
  if (p.rim) {
    section.insert(section.end(), {{R + 5 - bevel, 0}, {R + 5, bevel}, {R + 5, 2}, {R - (R - rs) * 2 / h, 2}});
  } else {
    section.push_back({R, 0});
  }
  section.insert(section.end(), {{rs, h}, {rs, top}, {rs - w, top}, {rs - w, h}});
  return revolvedVolume(section);
}

TEST(FunnelTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<Funnel>(), standard);
  EXPECT_EQ(Funnel::examples().front(), standard);
  EXPECT_NEAR(standard.halfAngle(), 35.63, 5e-3);
}

TEST(FunnelTests, EveryFailingRuleIsReportedInOrder) {
  const std::string wideSpout = "spoutDiameter: La douille doit être plus étroite que l'ouverture. (blocking)";
  const std::string thick = "wallThickness: Paroi trop épaisse pour la douille. (blocking)";
  const std::string thin = "wallThickness: Paroi plus fine que deux lignes de buse. (warning)";
  const std::string flat = "coneHeight: Cône trop évasé : plus de 60° de surplomb à l'impression. (warning)";
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.6; });  // 1.2 for two
  const PrintProfile& standardProfile = PrintProfile::standard();
  const struct {
    Cone parameters;
    const PrintProfile& profile;
    Lines issues;
  } cases[] = {
      {{100, 60, 100, 30, 1.6, true, true, false}, standardProfile, {wideSpout}},
      {{50, 20, 50, 25, 2, true, true, false}, standardProfile, {wideSpout}},
      {{50, 20, 49.5, 25, 2, true, true, false}, standardProfile, {}},
      {{100, 60, 7, 30, 2.1, true, true, false}, standardProfile, {thick}},
      {{100, 60, 7, 30, 2, true, true, false}, standardProfile, {}},
      {{100, 60, 14, 30, 1.1, true, true, false}, wideNozzle, {thin}},
      {{100, 60, 14, 30, 1.2, true, true, false}, wideNozzle, {}},
      // 44 over 25: 60.4°.
      {{100, 25, 12, 30, 1.6, true, true, false}, standardProfile, {flat}},
      {{100, 26, 12, 30, 1.6, true, true, false}, standardProfile, {}},
      {{100, 10, 5, 30, 1.5, true, true, false}, standardProfile, {thick, flat}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.spoutDiameter.value << " " << c.parameters.wallThickness.value;
  }
}

// The tab's Ø 6 hole in its Ø 14 round end, whose 72 flats lie 6.9904 from the axis: widened by
// 7.95 as a polyhole of 28 sides it reaches 7.0191; by 7.85, 6.9688; as a circle, 6.975.
TEST(FunnelTests, TheCompensatedHoleMustLeaveTheTabAWall) {
  const std::string pierced = "hangingTab: Patte percée par le trou compensé. (blocking)";
  const Cone hung{160, 90, 20, 40, 2, true, false, true};
  EXPECT_EQ(issueLines(hung.validationIssues(polyholeProfile(7.95))), Lines{pierced});
  EXPECT_EQ(issueLines(hung.validationIssues(profileWith([](PrintProfile& p) { p.holeCompensation = 7.95; }))),
            Lines{});
  EXPECT_EQ(issueLines(Cone{160, 90, 20, 40, 2, true, false, false}.validationIssues(polyholeProfile(7.95))), Lines{});
  // Open at both ends, and hung by the tab's hole.
  expectHoleWallLimit<Funnel>(hung, polyholeProfile(7.85), polyholeProfile(7.95), pierced, 2);
}

TEST(FunnelTests, TheWallIsOneRevolutionOpenAtBothEnds) {
  const struct {
    Cone parameters;
    double designVolume;  // 0 when the closed form alone is checked
  } cases[] = {
      {bare(standard, true), 22317.6},
      {bare(standard, false), 18573.3},
      {bare({160, 90, 20, 40, 2, true, true, true}, true), 0},
      {bare({50, 20, 32, 25, 2, false, false, false}, false), 0},
  };
  for (const auto& c : cases) {
    const Cone& p = c.parameters;
    SCOPED_TRACE(p.diameter.value);
    const Solid funnel = build<Funnel>(p, PrintProfile::standard());
    expectPrintableBody(funnel, 1);
    expectVolume(funnel, wallVolume(p), 1e-9);
    if (c.designVolume > 0) {
      EXPECT_NEAR(funnel.volume().value, c.designVolume, 0.05);
    }
    // Within a chord's sagitta of the circle: not every segment count has corners on both axes.
    const double outer = p.diameter.value / 2 + (p.rim ? 5 : 0);
    expectBounds(funnel, {-outer, -outer, 0}, {outer, outer, p.coneHeight.value + p.spoutLength.value}, 0.05);
  }
}

TEST(FunnelTests, VentRibsStandOutOfTheSpoutAndTheTabHangsItUp) {
  const Solid ribbed = build<Funnel>(standard, PrintProfile::standard());
  expectPrintableBody(ribbed, 1);
  expectBounds(ribbed, {-55, -55, 0}, {55, 55, 90}, 1e-9);
  EXPECT_GT(ribbed.volume().value, wallVolume(standard));
  // Halfway up the spout the rib at 90° stands 1 mm proud of it; 1 mm from the end there is none.
  EXPECT_NEAR(ribbed.section(75).bounds()->max.y.value, 8, 1e-9);
  EXPECT_NEAR(ribbed.section(89.5).bounds()->max.y.value, 7, 1e-9);
  // 2.5 mm below the spout the bore has widened by 2.5 · 43/60: the ribs, which stand in the
  // middle of the spout's wall, stop before they would show in it.
  double boreRadius = 1e9;
  for (const auto& contour : ribbed.section(57.5).normalizedWinding().contours) {
    for (const Point2D& point : contour) {
      boreRadius = std::min(boreRadius, std::hypot(point.x.value, point.y.value));
    }
  }
  // Within the chords of the revolution.
  EXPECT_NEAR(boreRadius, 5.4 + 2.5 * 43 / 60, 0.005);

  Cone tabbed = bare(standard, true);
  tabbed.hangingTab = true;
  const Solid hung = build<Funnel>(tabbed, PrintProfile::standard());
  expectPrintableBody(hung, 2);
  expectBounds(hung, {-55, -55, 0}, {55 + 14 + 7, 55, 90}, 1e-9);
  // Above the rim: the cone's two faces, and the tab with its Ø 6 hole beside them.
  EXPECT_EQ(hung.section(2.5).contours.size(), 4u);
}

TEST(FunnelTests, OnlyTheRimIsBevelled) {
  const ChamferCase cases[] = {
      {"edge radius kept", [] { return build<Funnel>(bare(standard, true), edgeRadius(0.5)); }, 0.5, 1, 1},
      {"two thirds", [] { return build<Funnel>(bare(standard, true), edgeRadius(1, true)); }, 2.0 / 3, 1, 1},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectBoundedChamfer(c);
  }
  expectVolume(build<Funnel>(bare(standard, true), edgeRadius(1)), wallVolume(bare(standard, true), 2.0 / 3), 1e-9);
  // The bare cone stands on its wall, whose section changes from the bed up.
  expectVolume(build<Funnel>(bare(standard, false), edgeRadius(1)), wallVolume(bare(standard, false)), 1e-9);
  Cone tabbed = bare(standard, true);
  tabbed.hangingTab = true;
  expectPrintableBody(build<Funnel>(tabbed, edgeRadius(1, true)), 2);
}

TEST(FunnelTests, TheDrawingShowsBothDiametersWallAndHeight) {
  const auto dimensions = Funnel::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 4u);
  const double values[] = {100, 14, 1.6, 60};
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_NEAR(dimensions[i].value().value, values[i], 1e-9);
  }
  EXPECT_EQ(dimensions[0].symbol, FunctionalDimension::Symbol::diameter);
  EXPECT_EQ(dimensions[1].from.z, Millimeters(90));
}

TEST(FunnelTests, TheDescriptionNamesMouthAndSpout) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(Funnel::shortDescription(standard).string(), "Entonnoir Ø 100 mm, douille Ø 14 mm");
  EXPECT_EQ(Funnel::shortDescription({50, 20, 32.5, 25, 2, false, false, false}).string(),
            "Entonnoir Ø 50 mm, douille Ø 32,5 mm");
}

}  // namespace funnelTests
}  // namespace zelto
