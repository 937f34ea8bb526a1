// The screw sorter: measures, checks, counts refused before any loop, the coves against the closed
// form of a quarter-round fillet, drawing and text.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "ZeltoTemplates/Home/ScrewSorter.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace screwSorterTests {

using namespace zelto::testing;
using Sorter = ScrewSorter::Parameters;

const Sorter standard{160, 100, 30, 4, 2, 1.2, true, 1.6, 1.6};

Sorter withoutCoves(Sorter p) {
  p.scoop = false;
  return p;
}

TEST(ScrewSorterTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<ScrewSorter>(), standard);
  EXPECT_EQ(ScrewSorter::examples().front(), standard);
}

TEST(ScrewSorterTests, CompartmentsAndCovesFollowTheGrid) {
  const auto examples = ScrewSorter::examples();
  EXPECT_NEAR(standard.grid().compartmentWidth(), 38.3, 1e-12);
  EXPECT_NEAR(standard.grid().compartmentDepth(), 47.8, 1e-12);
  // The cove is half a compartment deep, half the height above the floor, or 15 mm at most.
  const double radii[] = {14.2, 11.7, 15, 9.2};
  for (std::size_t i = 0; i < examples.size(); ++i) {
    EXPECT_NEAR(examples[i].coveRadius(), radii[i], 1e-12) << i;
  }
  EXPECT_NEAR(standard.rowFront(0), -48.4, 1e-12);
  EXPECT_NEAR(standard.rowFront(1), -48.4 + 47.8 + 1.2, 1e-12);
}

TEST(ScrewSorterTests, EveryFailingRuleIsReportedInOrder) {
  const std::string thinWall = "wallThickness: Paroi plus fine que deux lignes de buse. (blocking)";
  const std::string thinDivider = "dividerThickness: Cloison plus fine que deux lignes de buse. (blocking)";
  const std::string tooWide = "columns: Trop de compartiments pour la largeur. (blocking)";
  const std::string tooDeep = "rows: Trop de compartiments pour la profondeur. (blocking)";
  constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const struct {
    Sorter parameters;
    Lines issues;
  } cases[] = {
      {standard, {}},
      // Ten columns in 60 mm leave 4.6 mm each: no room for a finger.
      {{60, 100, 30, 10, 2, 1.2, true, 1.6, 1.6}, {tooWide}},
      {{60, 100, 30, 5, 2, 1.2, true, 1.6, 1.6}, {}},
      {{160, 40, 30, 4, 8, 1.2, true, 1.6, 1.6}, {tooDeep}},
      {{160, 100, 30, 4, 2, 1.2, true, 0.7, 1.6}, {thinWall}},
      // A single compartment has no divider to print.
      {{160, 100, 30, 1, 1, 0.7, true, 1.6, 1.6}, {}},
      {{160, 100, 30, 2, 1, 0.7, true, 1.6, 1.6}, {thinDivider}},
      // Counts far beyond the form are reported, never overflowed.
      {{160, 100, 30, huge, huge, 0.7, true, 1.6, 1.6}, {thinDivider, tooWide, tooDeep}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.columns << " × " << c.parameters.rows;
  }
}

TEST(ScrewSorterTests, EachRowGainsAQuarterRoundCoveAcrossItsCompartments) {
  const auto examples = ScrewSorter::examples();
  for (const Sorter& p : {examples[0], examples[1], examples[2]}) {
    SCOPED_TRACE(std::to_string(p.columns) + " × " + std::to_string(p.rows));
    const Solid sorter = build<ScrewSorter>(p, PrintProfile::standard());
    expectPrintableBody(sorter, 0);
    const Solid plain = build<ScrewSorter>(withoutCoves(p), PrintProfile::standard());
    const double rho = p.coveRadius();
    const double span = p.grid().innerWidth() - static_cast<double>(p.columns - 1) * p.dividerThickness.value;
    // The arcs are polygons, and end a hair inside the floor and the face: within 0.5 %.
    expectVolume(sorter,
                 plain.volume().value + static_cast<double>(p.rows) * (1 - std::numbers::pi / 4) * rho * rho * span,
                 5e-3);
    expectBounds(sorter, {-p.width.value / 2, -p.depth.value / 2, 0},
                 {p.width.value / 2, p.depth.value / 2, p.height.value}, 1e-9);
  }
}

TEST(ScrewSorterTests, CountsOutsideTheFormAreRefusedBeforeAnyWork) {
  const struct {
    std::int64_t columns;
    std::int64_t rows;
    const char* refusal;
  } cases[] = {
      {11, 2, "columns: doit être compris entre 1 et 10 (reçu 11)."},
      {0, 2, "columns: doit être compris entre 1 et 10 (reçu 0)."},
      {4, 9, "rows: doit être compris entre 1 et 8 (reçu 9)."},
      {4, std::numeric_limits<std::int64_t>::min(),
       "rows: doit être compris entre 1 et 8 (reçu -9223372036854775808)."},
  };
  for (const auto& c : cases) {
    Sorter p = standard;
    p.columns = c.columns;
    p.rows = c.rows;
    EXPECT_EQ(refusalOf([&] { (void)ScrewSorter::makeSolid(p, PrintProfile::standard()); }), c.refusal);
  }
}

TEST(ScrewSorterTests, TheDrawingAddsTheCoveToTheGrid) {
  const auto dimensions = ScrewSorter::dimensions(standard, PrintProfile::standard());
  const auto grid = standard.grid().dimensions(standard.height, standard.floorThickness);
  ASSERT_EQ(dimensions.size(), grid.size() + 1);
  const FunctionalDimension& cove = dimensions.back();
  EXPECT_EQ(cove.parameter, "scoop");
  EXPECT_EQ(cove.symbol, FunctionalDimension::Symbol::radius);
  EXPECT_NEAR(cove.value().value, 14.2, 1e-9);
  EXPECT_NEAR(cove.from.x.value, standard.grid().firstColumnCentre(), 1e-12);
  EXPECT_EQ(ScrewSorter::dimensions(withoutCoves(standard), PrintProfile::standard()).size(), grid.size());
  EXPECT_NEAR(ScrewSorter::sectionPlane(standard, PrintProfile::standard())->value, -59.25, 1e-12);
}

TEST(ScrewSorterTests, TheDescriptionCountsTheCompartments) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(ScrewSorter::shortDescription(standard).string(), "Range-vis à 8 compartiments");
  EXPECT_EQ(ScrewSorter::shortDescription(ScrewSorter::examples()[1]).string(), "Range-vis à 18 compartiments");
}

}  // namespace screwSorterTests
}  // namespace zelto
