// The compartment box: form, shell with its grid, label holder, rules, bevel, drawing and text.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoTemplates/Storage/CompartmentBox.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace compartmentBoxTests {

using namespace zelto::testing;
using Parameters = CompartmentBox::Parameters;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;

Parameters defaults() { return defaultParameters<CompartmentBox>(); }

Parameters with(void (*change)(Parameters&)) { return changedDefaults<CompartmentBox>(change); }

Solid build(const Parameters& p) { return CompartmentBox::makeSolid(p, PrintProfile::standard()); }

// Whether the part holds material in a small cube centred at (x, y, z).
bool hasMaterialAt(const Solid& part, double x, double y, double z) {
  return !part.intersection(Solid::cube(0.2).translated(x, y, z - 0.1)).isEmpty();
}

double outlineArea(const Parameters& p, double inset) {
  return Profile2D::roundedRectangle(p.width, p.depth, p.cornerRadius, Tessellation::standard)
      .offset(-inset)
      .signedArea()
      .value;
}

// Shell and dividers: the dividers count only within the cavity, and each crossing once. Valid
// while no divider reaches a rounded inner corner.
double boxVolume(const Parameters& p) {
  const double H = p.height.value;
  const double f = p.floorThickness.value;
  const double s = p.dividerThickness.value;
  const double Wi = (p.width - 2 * p.wallThickness).value;
  const double Di = (p.depth - 2 * p.wallThickness).value;
  const double columnDividers = static_cast<double>(p.columns - 1);
  const double rowDividers = static_cast<double>(p.rows - 1);
  const double dividers = (H - f) * s * (columnDividers * Di + rowDividers * Wi - columnDividers * rowDividers * s);
  return outlineArea(p, 0) * H - outlineArea(p, p.wallThickness.value) * (H - f) + dividers;
}

// The holder with the standard profile's three lines (1.2 mm), its wedge not reaching the bed:
// the wedge's triangle, the rails beside the slot, and the plate less its window.
double holderVolume(const Parameters& p) {
  const double rho = 1.2;
  const double lw = p.labelWidth.value;
  const double lh = p.labelHeight.value;
  const double g = p.labelSlotGap.value;
  const double a = g + rho;
  return (lw + 2 * rho) * a * a / 2 + 2 * rho * g * lh + (lw + 2 * rho) * rho * lh -
         (lw - 2 * rho) * rho * (lh - 2 * rho);
}

TEST(CompartmentBoxTests, IdentityAndForm) {
  EXPECT_EQ(CompartmentBox::id().rawValue, "box.compartments");
  EXPECT_EQ(CompartmentBox::family(), TemplateFamily::boxes);
  EXPECT_EQ(CompartmentBox::level(), 4);
  EXPECT_EQ(CompartmentBox::localizedName().key(), "Boîte à compartiments");
  EXPECT_EQ(CompartmentBox::summary().key(), "Grille de compartiments et porte-étiquette");
  EXPECT_EQ(CompartmentBox::symbolName(), "square.split.2x2");
  const std::vector<std::string> keys = {
      "width",        "depth",       "height",      "wallThickness",    "floorThickness",
      "cornerRadius", "columns",     "rows",        "dividerThickness", "labelHolder",
      "labelWidth",   "labelHeight", "labelSlotGap"};
  EXPECT_EQ(recordKeys<Parameters>(), keys);
  const ParameterSchema schema = CompartmentBox::schema();
  std::vector<std::string> formKeys;
  std::vector<std::string> sections;
  for (const ParameterField& field : schema.fields) {
    formKeys.push_back(field.key);
    sections.push_back(field.section ? field.section->key() : "-");
  }
  EXPECT_EQ(formKeys, keys);
  EXPECT_EQ(sections,
            (std::vector<std::string>{"Dimensions", "Dimensions", "Dimensions", "Parois", "Parois", "Dimensions",
                                      "Compartiments", "Compartiments", "Compartiments", "Porte-étiquette",
                                      "Porte-étiquette", "Porte-étiquette", "Porte-étiquette"}));
  EXPECT_EQ(defaults(), (Parameters{120, 80, 40, 1.6, 1.6, 3, 3, 2, 1.2, true, 40, 15, 1}));
  EXPECT_EQ(CompartmentBox::examples().front(), defaults());
  EXPECT_EQ(CompartmentBox::examples().size(), 3u);
}

TEST(CompartmentBoxTests, TheLabelFieldsAreShownOnlyWithTheHolder) {
  const ParameterSchema schema = CompartmentBox::schema();
  ParameterValues values = schema.defaults();
  for (const bool holder : {true, false}) {
    values.set("labelHolder", ParameterValue::toggle(holder));
    for (const ParameterField& field : schema.fields) {
      const bool labelField = field.key.rfind("label", 0) == 0 && field.key != "labelHolder";
      EXPECT_EQ(field.isVisible(values), holder || !labelField) << field.key << " " << holder;
    }
  }
}

TEST(CompartmentBoxTests, TheDefaultBoxHasSixCompartmentsAndAnOpenLabelHolder) {
  const Parameters p = defaults();
  const Solid box = build(p);
  // Open compartments and a holder open at the top: no handle anywhere.
  expectPrintableBody(box, 0);
  // The holder stands 1 + 1.2 mm proud of the front face.
  expectBounds(box, {-60, -42.2, 0}, {60, 40, 40}, 1e-9);
  expectVolume(box, boxVolume(p) + holderVolume(p), 1e-6);

  // Dividers at the compartment width 38.133 from the walls, full height.
  const double cx = (116.8 - 2.4) / 3;
  for (const int i : {1, 2}) {
    const double x = -58.4 + i * (cx + 1.2) - 0.6;
    EXPECT_TRUE(hasMaterialAt(box, x, 20, 39.8)) << i;
    EXPECT_FALSE(hasMaterialAt(box, x + 1.2, 20, 39.8)) << i;
  }
  EXPECT_TRUE(hasMaterialAt(box, 30, 0, 39.8));  // the row divider at y = 0

  // The holder, from z = 12.5 to 27.5: the slot behind the plate, the window through it, both
  // open at the top; the lip below the window and the border beside it.
  const double slotY = -40.5;
  const double plateY = -41.6;
  EXPECT_FALSE(hasMaterialAt(box, 0, slotY, 20));
  EXPECT_FALSE(hasMaterialAt(box, 0, plateY, 20));
  EXPECT_FALSE(hasMaterialAt(box, 0, plateY, 27.4));
  EXPECT_FALSE(hasMaterialAt(box, 18.7, plateY, 27.4));
  EXPECT_TRUE(hasMaterialAt(box, 0, plateY, 13.5));
  EXPECT_TRUE(hasMaterialAt(box, 19.6, plateY, 27.4));
  EXPECT_TRUE(hasMaterialAt(box, 20.6, slotY, 20));  // a rail
  EXPECT_FALSE(hasMaterialAt(box, 0, slotY, 27.7));
  // The wedge: flat on top at z = 12.5, sloping down to the face 2.2 mm lower.
  EXPECT_TRUE(hasMaterialAt(box, 0, -41.9, 12.3));
  EXPECT_FALSE(hasMaterialAt(box, 0, -41.9, 10.5));
  EXPECT_TRUE(hasMaterialAt(box, 0, -40.2, 10.5));
}

TEST(CompartmentBoxTests, EveryExampleIsOneOpenBody) {
  for (const Parameters& p : CompartmentBox::examples()) {
    SCOPED_TRACE(CompartmentBox::shortDescription(p).string());
    EXPECT_TRUE(p.validationIssues(PrintProfile::standard()).empty());
    const Solid box = build(p);
    expectPrintableBody(box, 0);
    EXPECT_EQ(box.toMesh().bodies().size(), 1u);
    expectVolume(box, boxVolume(p) + (p.labelHolder ? holderVolume(p) : 0), 1e-6);
  }
}

// As low as the label allows (10 = 2 × 1.2 + 7.6) with the widest slot: the wedge, 4.2 mm deep
// under a holder 1.2 mm above the bed, is cut flat on the bed.
Parameters smallestWithHolder() { return {30, 30, 10, 0.8, 0.6, 0, 1, 1, 0.8, true, 27.6, 7.6, 3}; }

TEST(CompartmentBoxTests, TheSmallestBoxWithALabelHolderRestsOnTheBed) {
  const Parameters p = smallestWithHolder();
  EXPECT_TRUE(p.validationIssues(PrintProfile::standard()).empty());
  for (const double edge : {0.0, 1.0}) {
    SCOPED_TRACE(edge);
    const Solid box = CompartmentBox::makeSolid(p, edgeRadius(edge));
    expectClosedSolid(box);
    EXPECT_EQ(box.toMesh().bodies().size(), 1u);
    expectBounds(box, {-15, -15 - 4.2, 0}, {15, 15, 10}, 1e-9);
    // Just above the bed the cut wedge reaches 4.2 - 1.2 = 3 mm in front of the face.
    const auto footprint = box.section(Millimeters(1e-3)).bounds();
    ASSERT_TRUE(footprint.has_value());
    EXPECT_NEAR(footprint->min.y.value, -18 - 1e-3, 1e-6);
  }
  const double rho = 1.2;
  const double a = 4.2;
  const double z0 = 1.2;
  const double wedgeSection = a * a / 2 - (a - z0) * (a - z0) / 2;
  const double plate = (27.6 + 2 * rho) * rho * 7.6 - (27.6 - 2 * rho) * rho * (7.6 - 2 * rho);
  expectVolume(build(p), boxVolume(p) + (27.6 + 2 * rho) * wedgeSection + 2 * rho * 3 * 7.6 + plate, 1e-9);
}

// The window's top, z0 + 2ρ + (lh - 2ρ) = 8.799999999999999, stops one unit in the last place below
// the plate's top, 8.8: the Booleans must not keep that 2e-15 mm film across the window (genus 1).
TEST(CompartmentBoxTests, TheSmallestBoxsLabelHolderIsOpenAtTheTop) {
  const Solid box = build(smallestWithHolder());
  expectPrintableBody(box, 0);
  EXPECT_FALSE(hasMaterialAt(box, 0, -18.6, 8.75));
}

TEST(CompartmentBoxTests, DividersStayInsideLargeRoundedCorners) {
  // The first of eleven dividers stands where the radius-20 corner has curved in to |y| = 14.5.
  const Parameters p{60, 40, 30, 2, 1.6, 20, 12, 1, 1.2, false, 40, 15, 1};
  EXPECT_TRUE(p.validationIssues(PrintProfile::standard()).empty());
  const Solid box = build(p);
  expectPrintableBody(box, 0);
  expectBounds(box, {-30, -20, 0}, {30, 20, 30});
  EXPECT_FALSE(hasMaterialAt(box, -23.8, 17.5, 15));
  EXPECT_TRUE(hasMaterialAt(box, -23.8, 8, 15));
}

TEST(CompartmentBoxTests, EveryRuleThatHoldsIsReportedInOrder) {
  const std::string wall = "wallThickness: Paroi plus fine que deux lignes de buse. (blocking)";
  const std::string divider = "dividerThickness: Cloison plus fine que deux lignes de buse. (blocking)";
  const std::string radius = "cornerRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)";
  const std::string floor = "floorThickness: Fond plus épais que la boîte. (blocking)";
  const std::string columns = "columns: Trop de compartiments pour la largeur. (blocking)";
  const std::string rows = "rows: Trop de compartiments pour la profondeur. (blocking)";
  const std::string wide = "labelWidth: Étiquette plus large que la face avant. (blocking)";
  const std::string tall = "labelHeight: Étiquette plus haute que la boîte. (blocking)";
  const auto nozzle = [](double diameter) {
    PrintProfile profile = PrintProfile::standard();
    profile.nozzleDiameter = diameter;
    return profile;
  };
  const PrintProfile standard = PrintProfile::standard();
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {"defaults", defaults(), standard, {}},
      {"0.6 nozzle: dividers of two lines", defaults(), nozzle(0.6), {}},
      {"0.7 nozzle: dividers too thin", defaults(), nozzle(0.7), {divider}},
      {"thin wall", with([](Parameters& q) { q.wallThickness = 0.7; }), standard, {wall}},
      {"radius of half the depth",
       with([](Parameters& q) {
         q.cornerRadius = 40;
         q.labelHolder = false;
       }),
       standard,
       {}},
      {"radius over half the depth",
       with([](Parameters& q) {
         q.cornerRadius = 40.5;
         q.labelHolder = false;
       }),
       standard,
       {radius}},
      {"floor as thick as the box", with([](Parameters& q) { q.floorThickness = 40; }), standard, {floor}},
      {"twelve columns in 60 mm",
       with([](Parameters& q) {
         q.width = 60;
         q.columns = 12;
         q.labelHolder = false;
       }),
       standard,
       {}},
      {"twelve columns in 50 mm",
       with([](Parameters& q) {
         q.width = 50;
         q.columns = 12;
         q.labelHolder = false;
       }),
       standard,
       {}},
      {"twelve columns in 40 mm",
       with([](Parameters& q) {
         q.width = 40;
         q.columns = 12;
         q.labelHolder = false;
       }),
       standard,
       {columns}},
      {"twelve rows in 40 mm",
       with([](Parameters& q) {
         q.depth = 40;
         q.rows = 12;
       }),
       standard,
       {rows}},
      {"label fills the flat front", with([](Parameters& q) { q.labelWidth = 111.6; }), standard, {}},
      {"label wider than the flat front", with([](Parameters& q) { q.labelWidth = 112; }), standard, {wide}},
      {"label as tall as allowed", with([](Parameters& q) { q.labelHeight = 37.6; }), standard, {}},
      {"label taller than the box", with([](Parameters& q) { q.labelHeight = 38; }), standard, {tall}},
      {"no holder, no label rules",
       with([](Parameters& q) {
         q.labelHolder = false;
         q.labelWidth = 200;
         q.labelHeight = 100;
       }),
       standard,
       {}},
      {"all at once",
       {10, 10, 10, 0.5, 10, 5.5, 12, 12, 0.5, true, 200, 100, 1},
       standard,
       {wall, divider, radius, floor, columns, rows, wide, tall}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
}

class CompartmentBoxChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(CompartmentBoxChamferTests, TheBevelStaysInTheFloorAndTheCorners) { expectBoundedChamfer(GetParam()); }

Solid boxWith(const Parameters& p, double edge) { return CompartmentBox::makeSolid(p, edgeRadius(edge)); }

INSTANTIATE_TEST_SUITE_P(
    CompartmentBox, CompartmentBoxChamferTests,
    ::testing::Values(ChamferCase{"defaults unbevelled", [] { return boxWith(defaults(), 0); }, 0, 5, 0},
                      ChamferCase{"defaults", [] { return boxWith(defaults(), 0.5); }, 0.5, 5, 0},
                      // Half the 1.6 mm floor.
                      ChamferCase{"bounded by the floor", [] { return boxWith(defaults(), 3); }, 0.8, 5, 0},
                      // Half the 1 mm corner radius, below half the 4 mm floor.
                      ChamferCase{"bounded by the corners",
                                  [] {
                                    return boxWith(with([](Parameters& q) {
                                                     q.cornerRadius = 1;
                                                     q.floorThickness = 4;
                                                   }),
                                                   3);
                                  },
                                  0.5, 8, 0}),
    chamferCaseName);

TEST(CompartmentBoxTests, TheDrawingMeasuresTheGridThroughTheFirstColumn) {
  const PrintProfile standard = PrintProfile::standard();
  const auto parametersOf = [&](const Parameters& p) {
    std::vector<std::string> names;
    for (const FunctionalDimension& d : CompartmentBox::dimensions(p, standard)) {
      names.push_back(d.parameter.value_or("-"));
    }
    return names;
  };
  const std::vector<FunctionalDimension> grid = CompartmentBox::dimensions(defaults(), standard);
  EXPECT_EQ(parametersOf(defaults()),
            (Lines{"floorThickness", "wallThickness", "columns", "dividerThickness", "rows"}));
  const double cx = (116.8 - 2.4) / 3;
  const double x1 = -58.4 + cx / 2;
  EXPECT_NEAR(x1, -39.333, 1e-3);
  EXPECT_NEAR(CompartmentBox::sectionPlane(defaults(), standard)->value, x1, 1e-12);
  EXPECT_EQ(grid[0].from, (Vector3D{x1, 0, 0}));
  EXPECT_EQ(grid[0].to, (Vector3D{x1, 38.4, 1.6}));
  EXPECT_EQ(grid[0].views, std::vector<View>{View::sectionB});
  EXPECT_EQ(grid[1].from, (Vector3D{58.4, -19.2, 20.8}));
  EXPECT_EQ(grid[1].to, (Vector3D{60, -19.2, 20.8}));
  EXPECT_EQ(grid[1].views, (std::vector<View>{View::sectionA, View::sectionB}));
  EXPECT_EQ(grid[2].count, 3);
  EXPECT_NEAR(grid[2].value().value, cx, 1e-12);
  EXPECT_EQ(grid[2].views, std::vector<View>{View::sectionA});
  EXPECT_NEAR(grid[3].value().value, 1.2, 1e-12);
  EXPECT_EQ(grid[4].count, 2);
  EXPECT_EQ(grid[4].axis, Axis::y);
  EXPECT_NEAR(grid[4].value().value, 37.8, 1e-12);
  EXPECT_EQ(grid[4].from.x, Millimeters(x1));

  const Parameters single = with([](Parameters& q) {
    q.columns = 1;
    q.rows = 1;
  });
  EXPECT_EQ(parametersOf(single), (Lines{"floorThickness", "wallThickness"}));
  EXPECT_EQ(CompartmentBox::sectionPlane(single, standard), std::optional<Millimeters>(0));

  const Parameters rowsOnly = with([](Parameters& q) {
    q.columns = 1;
    q.rows = 3;
  });
  EXPECT_EQ(parametersOf(rowsOnly), (Lines{"floorThickness", "wallThickness", "rows", "dividerThickness"}));
  const std::vector<FunctionalDimension> rowGrid = CompartmentBox::dimensions(rowsOnly, standard);
  EXPECT_EQ(rowGrid[3].axis, Axis::y);
  EXPECT_EQ(rowGrid[3].from.x, Millimeters(0));
  EXPECT_NEAR(rowGrid[3].value().value, 1.2, 1e-12);
  EXPECT_EQ(CompartmentBox::sectionPlane(rowsOnly, standard), std::optional<Millimeters>(0));
}

TEST(CompartmentBoxTests, TheDescriptionCountsTheCompartments) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(CompartmentBox::shortDescription(defaults()).string(), "Boîte à 6 compartiments");
  EXPECT_EQ(CompartmentBox::shortDescription(CompartmentBox::examples()[1]).string(), "Boîte à 18 compartiments");
  // Values the form refuses are still described, without overflowing.
  const Parameters huge = with([](Parameters& q) { q.columns = q.rows = std::int64_t{1} << 40; });
  EXPECT_EQ(CompartmentBox::shortDescription(huge).arguments(), std::vector<std::string>{"1208925819614629174706176"});
}

TEST(CompartmentBoxTests, DirectCallsOutsideTheFormAreRefused) {
  for (const std::int64_t count : {std::int64_t{0}, std::int64_t{-3}, std::int64_t{13}, std::int64_t{1} << 50}) {
    Parameters p = defaults();
    p.columns = count;
    EXPECT_EQ(refusalOf([&] { build(p); }).rfind("columns: ", 0), 0u) << count;
    p.columns = 1;
    p.rows = count;
    EXPECT_EQ(refusalOf([&] { build(p); }).rfind("rows: ", 0), 0u) << count;
  }
  // A label no wider (taller) than two lines leaves no window.
  EXPECT_EQ(refusalOf([] { build(with([](Parameters& q) { q.labelWidth = 2.4; })); }).rfind("width: ", 0), 0u);
  EXPECT_EQ(refusalOf([] { build(with([](Parameters& q) { q.labelHeight = 2.4; })); }).rfind("height: ", 0), 0u);
  // A label taller than the box would put the holder below the bed.
  EXPECT_EQ(refusalOf([] { build(with([](Parameters& q) { q.labelHeight = 40; })); }).rfind("labelHeight: ", 0), 0u);
}

}  // namespace compartmentBoxTests
}  // namespace zelto
