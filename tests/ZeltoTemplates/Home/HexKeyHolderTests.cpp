// The hex key holder: the key series, socket sizes and spacing, checks, the block against its
// closed form, sockets sized with the printer's fit clearance, engraving, tabs, drawing and text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoTemplates/Home/HexKeyHolder.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace hexKeyHolderTests {

using namespace zelto::testing;
using Holder = HexKeyHolder::Parameters;
using Key = HexKeyHolder::KeySize;

const Holder standard{Key::mm1_5, Key::mm10, 24, 2, 2.4, true, false, MetricSize::m4};
const Holder unlabelled{Key::mm1_5, Key::mm10, 24, 2, 2.4, false, false, MetricSize::m4};

// The sockets' area: hexagons of their size across flats.
double socketsArea(const Holder& p, const PrintProfile& profile) {
  double area = 0;
  for (const double s : p.socketSizes(profile)) {
    area += std::sqrt(3.0) / 2 * s * s;
  }
  return area;
}

TEST(HexKeyHolderTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<HexKeyHolder>(), standard);
  EXPECT_EQ(HexKeyHolder::examples().front(), standard);
}

TEST(HexKeyHolderTests, TheFormOffersTheMetricSeries) {
  const ParameterSchema schema = HexKeyHolder::schema();
  const ParameterField& smallest = schema.fields.front();
  const auto& options = std::get<ParameterField::Kind::Choice>(smallest.kind.payload()).options;
  Lines offered;
  for (const ChoiceOption& option : options) {
    offered.push_back(option.id + " " + option.label.key());
  }
  EXPECT_EQ(offered, (Lines{"1.5 1,5 mm", "2 2 mm", "2.5 2,5 mm", "3 3 mm", "4 4 mm", "5 5 mm", "6 6 mm", "8 8 mm",
                            "10 10 mm"}));
  // The screw size matters only with the tabs.
  const ParameterField& screw = schema.fields.back();
  EXPECT_EQ(screw.key, "screwSize");
  EXPECT_EQ(screw.visibility, ParameterField::Visibility::enabled("mountingTab"));
}

TEST(HexKeyHolderTests, SocketsAreSpacedForTheirWallsAndLabels) {
  const PrintProfile profile = PrintProfile::standard();
  const std::vector<double> sockets = standard.socketSizes(profile);
  const std::vector<double> expected{1.9, 2.4, 2.9, 3.4, 4.4, 5.4, 6.4, 8.4, 10.4};
  ASSERT_EQ(sockets.size(), expected.size());
  for (std::size_t k = 0; k < sockets.size(); ++k) {
    EXPECT_NEAR(sockets[k], expected[k], 1e-12) << k;
  }
  const std::vector<double> centres = standard.socketCentres(profile);
  const std::vector<double> spacing{7, 7, 7, 7, 7.3, 8.3, 9.8, 11.8};
  for (std::size_t k = 0; k + 1 < centres.size(); ++k) {
    EXPECT_NEAR(centres[k + 1] - centres[k], spacing[k], 1e-9) << k;
  }
  EXPECT_NEAR(centres.front(), -34.65, 1e-9);
  EXPECT_NEAR(standard.blockWidth(profile), 76.3, 1e-9);
  EXPECT_NEAR(standard.blockDepth(profile), 30, 1e-12);
  EXPECT_NEAR(unlabelled.blockWidth(profile), 69.6, 1e-9);
  EXPECT_EQ(standard.keyCount(), 9);
  EXPECT_EQ((Holder{Key::mm4, Key::mm2, 24, 2, 2.4, true, false, MetricSize::m4}).keyCount(), 0);
  // A looser fit widens every socket by twice the extra clearance.
  const PrintProfile loose = profileWith([](PrintProfile& p) { p.fitClearance = 0.3; });
  const std::vector<double> wider = standard.socketSizes(loose);
  for (std::size_t k = 0; k < sockets.size(); ++k) {
    EXPECT_NEAR(wider[k] - sockets[k], 0.2, 1e-12) << k;
  }
}

TEST(HexKeyHolderTests, EveryFailingRuleIsReportedInOrder) {
  const std::string wrongOrder = "largestKey: La plus grande clé est plus petite que la plus petite. (blocking)";
  const std::string thinWall = "wallThickness: Paroi plus fine que deux lignes de buse. (blocking)";
  const std::string shallow = "height: Logements peu profonds : les clés tiennent mal. (warning)";
  const struct {
    Holder parameters;
    Lines issues;
  } cases[] = {
      {standard, {}},
      {{Key::mm4, Key::mm2, 24, 2, 2.4, true, false, MetricSize::m4}, {wrongOrder}},
      {{Key::mm4, Key::mm4, 24, 2, 2.4, true, false, MetricSize::m4}, {}},
      {{Key::mm1_5, Key::mm10, 24, 2, 0.7, true, false, MetricSize::m4}, {thinWall}},
      {{Key::mm1_5, Key::mm10, 11, 2, 2.4, true, false, MetricSize::m4}, {shallow}},
      {{Key::mm1_5, Key::mm10, 12, 2, 2.4, true, false, MetricSize::m4}, {}},
      {{Key::mm10, Key::mm1_5, 11, 2, 0.7, true, false, MetricSize::m4}, {wrongOrder, thinWall, shallow}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << rawValue(c.parameters.smallestKey) << " … " << rawValue(c.parameters.largestKey);
  }
}

TEST(HexKeyHolderTests, TheBlockIsABoxLessItsHexagonalSockets) {
  const PrintProfile profile = PrintProfile::standard();
  const Solid holder = build<HexKeyHolder>(unlabelled, profile);
  // Blind sockets: no handle goes through.
  expectPrintableBody(holder, 0);
  // Every face is flat.
  expectVolume(holder, 69.6 * 30 * 24 - 22 * socketsArea(unlabelled, profile), 1e-6);
  EXPECT_NEAR(holder.volume().value, 44443.1, 0.05);
  expectBounds(holder, {-34.8, -15, 0}, {34.8, 15, 24}, 1e-9);
}

TEST(HexKeyHolderTests, EachKeyFitsItsSocketWithThePrintersClearance) {
  for (const double clearance : {0.1, 0.2, 0.3}) {
    SCOPED_TRACE(clearance);
    PrintProfile profile = PrintProfile::standard();
    profile.fitClearance = clearance;
    const Solid holder = build<HexKeyHolder>(unlabelled, profile);
    // Across flats along x, the sockets in the section above the floor, left to right.
    std::vector<double> widths;
    std::vector<double> lefts;
    for (const auto& contour : holder.section(10).normalizedWinding().contours) {
      const auto bounds = Profile2D(contour).bounds();
      if (bounds->max.x.value - bounds->min.x.value < 20) {
        widths.push_back(bounds->max.x.value - bounds->min.x.value);
        lefts.push_back(bounds->min.x.value);
      }
    }
    ASSERT_EQ(widths.size(), 9u);
    std::vector<std::size_t> order(9);
    for (std::size_t i = 0; i < order.size(); ++i) {
      order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lefts[a] < lefts[b]; });
    const double keys[] = {1.5, 2, 2.5, 3, 4, 5, 6, 8, 10};
    for (std::size_t k = 0; k < 9; ++k) {
      EXPECT_NEAR(widths[order[k]], keys[k] + 2 * clearance, 1e-5) << keys[k];
    }
    // The sockets stop at the floor.
    EXPECT_EQ(holder.section(1).normalizedWinding().contours.size(), 1u);
  }
}

TEST(HexKeyHolderTests, TheSizesAreEngravedInFrontOfTheirSockets) {
  const Solid holder = build<HexKeyHolder>(standard, PrintProfile::standard());
  expectPrintableBody(holder, 0);
  const double W = 76.3;
  const double plain = W * 30 * 24 - 22 * socketsArea(standard, PrintProfile::standard());
  // The letters take a little material, 0.6 mm deep.
  EXPECT_LT(holder.volume().value, plain - 10);
  EXPECT_GT(holder.volume().value, plain - 9 * 7 * 4 * 0.6);
  // Just under the top the section shows the sockets and the letters; below the engraving only the
  // nine sockets.
  EXPECT_GT(holder.section(23.7).normalizedWinding().contours.size(), 1u + 9 + 9);
  EXPECT_EQ(holder.section(23.3).normalizedWinding().contours.size(), 1u + 9);
}

TEST(HexKeyHolderTests, TabsAddTwoScrewHoles) {
  const Holder tabbed{Key::mm1_5, Key::mm4, 18, 2, 2.4, false, true, MetricSize::m4};
  const PrintProfile profile = PrintProfile::standard();
  const Solid holder = build<HexKeyHolder>(tabbed, profile);
  expectPrintableBody(holder, 2);
  const double W = tabbed.blockWidth(profile);
  const double D = tabbed.blockDepth(profile);
  const double a = tabbed.tabLength();
  const double tau = tabbed.tabThickness();
  EXPECT_NEAR(a, 4.5 + 8, 1e-12);
  EXPECT_NEAR(tau, 4, 1e-12);
  expectVolume(holder,
               W * D * 18 - 16 * socketsArea(tabbed, profile) + 2 * (a * D * tau - standardCircleArea(2.25) * tau),
               1e-6);
  expectBounds(holder, {-W / 2 - a, -D / 2, 0}, {W / 2 + a, D / 2, 18}, 1e-9);
  // Every example, tabs or not, also builds with a wide bevel.
  for (const Holder& p : HexKeyHolder::examples()) {
    expectPrintableBody(build<HexKeyHolder>(p, edgeRadius(5, true)), p.mountingTab ? 2 : 0);
  }
}

// The M4 tab is 12.5 long, its Ø 4.5 hole in the middle 6.25 from the tab's end: widened by 7.95
// as a polyhole of 25 sides it reaches 6.2745 from its axis; by 7.9, 6.2493; as a circle widened by
// 7.95, 6.225.
TEST(HexKeyHolderTests, TheCompensatedHoleMustLeaveTheTabAWall) {
  const std::string pierced = "screwSize: Patte percée par le trou compensé. (blocking)";
  const Holder tabbed{Key::mm2, Key::mm6, 30, 2, 2.4, false, true, MetricSize::m4};
  const struct {
    Holder parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {tabbed, polyholeProfile(7.95), {pierced}},
      {tabbed, polyholeProfile(7.9), {}},
      {tabbed, roundHoleProfile(7.95), {}},
      // Without tabs there is no hole.
      {{Key::mm2, Key::mm6, 30, 2, 2.4, false, false, MetricSize::m4}, polyholeProfile(7.95), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.mountingTab << " " << c.profile.holeCompensation.value
        << (c.profile.polyholes ? " polyholes" : "");
  }
  // Opened through the end, a tab's hole becomes a notch: the block loses a handle.
  expectHoleWallLimit<HexKeyHolder>(tabbed, polyholeProfile(7.9), polyholeProfile(7.95), pierced, 2);
}

TEST(HexKeyHolderTests, KeysInTheWrongOrderAreRefused) {
  EXPECT_EQ(refusalOf([] {
              (void)HexKeyHolder::makeSolid({Key::mm4, Key::mm2, 24, 2, 2.4, true, false, MetricSize::m4},
                                            PrintProfile::standard());
            }),
            "largestKey: est plus petite que la plus petite clé.");
}

TEST(HexKeyHolderTests, TheDrawingShowsTheLargestAndSmallestSocketsAndTheFloor) {
  const auto dimensions = HexKeyHolder::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 3u);
  const double values[] = {10.4, 1.9, 2};
  const char* keys[] = {"largestKey", "smallestKey", "floorThickness"};
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_NEAR(dimensions[i].value().value, values[i], 1e-9);
    EXPECT_EQ(dimensions[i].parameter, keys[i]);
  }
  EXPECT_NEAR(HexKeyHolder::sectionPlane(standard, PrintProfile::standard())->value, 30.55, 1e-9);
}

TEST(HexKeyHolderTests, TheDescriptionCountsTheKeys) {
  const ScopedLocale french("fr_FR");
  const auto examples = HexKeyHolder::examples();
  EXPECT_EQ(HexKeyHolder::shortDescription(standard).string(), "Support de 9 clés six pans, de 1,5 à 10 mm");
  EXPECT_EQ(HexKeyHolder::shortDescription(examples[1]).string(), "Support de 6 clés six pans, de 2 à 6 mm");
}

}  // namespace hexKeyHolderTests
}  // namespace zelto
