// The Gridfinity bin: form, checks, texts, drawing and the bins it builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Storage/GridfinityBin.hpp"
#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"
#include "ZeltoTemplates/Support/GridfinityTestSupport.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace gridfinityBinTests {

using namespace zelto::testing;
using Parameters = GridfinityBin::Parameters;
using Axis = FunctionalDimension::Axis;

// The defaults with a change.
Parameters binWith(void (*change)(Parameters&)) {
  Parameters parameters = defaultParameters<GridfinityBin>();
  change(parameters);
  return parameters;
}

// A plain bin's volume from its measures alone: feet, the body up to the lip's edge, less the
// cavity below that edge.
double plainBinVolume(const Parameters& p) {
  const double width = static_cast<double>(p.unitsX) * 42 - 0.5;
  const double depth = static_cast<double>(p.unitsY) * 42 - 0.5;
  const double wall = p.wallThickness.value;
  const double floorTop = p.floorThickness.value + 4.75;
  const double lipBase = 7 * static_cast<double>(p.unitsZ);
  const double top = lipBase + 4.4;
  const double foot = insetOutlineFrustum(41.5, 41.5, 2.95, 2.15, 0.8) + insetOutlineArea(41.5, 41.5, 2.15) * 1.8 +
                      insetOutlineFrustum(41.5, 41.5, 2.15, 0, 2.15);
  const double chamferHeight = 2.6 - wall;
  const double cavity = insetOutlineArea(width, depth, wall) * (lipBase - chamferHeight - floorTop) +
                        insetOutlineFrustum(width, depth, wall, 2.6, chamferHeight) +
                        insetOutlineFrustum(width, depth, 2.6, 1.9, 0.7) + insetOutlineArea(width, depth, 1.9) * 1.8 +
                        insetOutlineFrustum(width, depth, 1.9, 0, 1.9);
  return static_cast<double>(p.unitsX * p.unitsY) * foot + insetOutlineArea(width, depth, 0) * (top - 4.75) - cavity;
}

Solid buildBin(const Parameters& parameters, const PrintProfile& profile = PrintProfile::standard()) {
  return GridfinityBin::makeSolid(parameters, profile);
}

TEST(GridfinityBinTests, TheFormOrdersDividersBeforeWalls) {
  EXPECT_EQ(GridfinityBin::id().rawValue, "gridfinity.bin");
  EXPECT_EQ(GridfinityBin::family(), TemplateFamily::storage);
  EXPECT_EQ(GridfinityBin::level(), 4);
  std::vector<std::string> keys;
  for (const ParameterField& field : GridfinityBin::schema().fields) {
    keys.push_back(field.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"unitsX", "unitsY", "unitsZ", "compartmentsX", "compartmentsY",
                                            "dividerThickness", "wallThickness", "floorThickness", "scoop",
                                            "scoopRadius", "labelTab", "labelTabDepth", "magnetHoles", "openFloor"}));
  EXPECT_EQ(recordKeys<Parameters>()[5], "wallThickness");
  const ParameterSchema schema = GridfinityBin::schema();
  EXPECT_EQ(schema.fields[9].visibility, ParameterField::Visibility::enabled("scoop"));
  EXPECT_EQ(schema.fields[11].visibility, ParameterField::Visibility::enabled("labelTab"));
}

TEST(GridfinityBinTests, TheDefaultsThePhotoMeasuringStartsFrom) {
  // Two by one cells, three units high, one compartment, 1.2 mm everywhere, no option.
  EXPECT_EQ(defaultParameters<GridfinityBin>(),
            (Parameters{2, 1, 3, 1, 1, 1.2, 1.2, 1.2, false, 8, false, 12, false, false}));
  EXPECT_EQ(GridfinityBin::examples().front(), defaultParameters<GridfinityBin>());
  EXPECT_EQ(GridfinityBin::shortDescription(defaultParameters<GridfinityBin>()).string(), "Bac Gridfinity 2×1×3");
  EXPECT_EQ(GridfinityBin::shortDescription(GridfinityBin::examples()[1]).string(), "Bac Gridfinity 2×3×6");
}

TEST(GridfinityBinTests, MeasuresOfTheDefaultBin) {
  const GridfinityBin::Metrics m = GridfinityBin::metrics(defaultParameters<GridfinityBin>());
  EXPECT_DOUBLE_EQ(m.outerWidth, 83.5);
  EXPECT_DOUBLE_EQ(m.outerDepth, 41.5);
  EXPECT_DOUBLE_EQ(m.floorTop, 5.95);
  EXPECT_DOUBLE_EQ(m.lipBase, 21);
  EXPECT_DOUBLE_EQ(m.chamferBase, 19.6);
  EXPECT_DOUBLE_EQ(m.top(), 25.4);
  EXPECT_DOUBLE_EQ(m.innerWidth, 81.1);
  EXPECT_DOUBLE_EQ(m.dividerHeight, 14.05);
  EXPECT_DOUBLE_EQ(m.compartmentWidth, 81.1);
  EXPECT_DOUBLE_EQ(m.compartmentDepth, 39.1);
}

TEST(GridfinityBinTests, ValidationReportsEveryBrokenRule) {
  const PrintProfile standard = PrintProfile::standard();
  const PrintProfile halfMillimetreNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.5; });
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {"defaults", defaultParameters<GridfinityBin>(), standard, {}},
      {"two lines",
       binWith([](Parameters& p) { p.wallThickness = 0.8; }),
       standard,
       {"wallThickness: Paroi plus fine que trois lignes de buse : fragile. (warning)"}},
      {"under two lines",
       binWith([](Parameters& p) { p.wallThickness = 0.8; }),
       halfMillimetreNozzle,
       {"wallThickness: Paroi plus fine que deux lignes de buse. (blocking)"}},
      {"eleven columns", binWith([](Parameters& p) { p.unitsX = 1, p.compartmentsX = 11; }), standard, {}},
      {"twelve columns",
       binWith([](Parameters& p) { p.unitsX = 1, p.compartmentsX = 12; }),
       standard,
       {"compartmentsX: Trop de compartiments pour la largeur. (blocking)"}},
      {"twelve rows",
       binWith([](Parameters& p) { p.compartmentsY = 12; }),
       standard,
       {"compartmentsY: Trop de compartiments pour la profondeur. (blocking)"}},
      {"thin divider unused", binWith([](Parameters& p) { p.dividerThickness = 0.7; }), standard, {}},
      {"thin divider",
       binWith([](Parameters& p) { p.dividerThickness = 0.7, p.compartmentsY = 2; }),
       standard,
       {"dividerThickness: Cloison plus fine que deux lignes de buse. (blocking)"}},
      {"low bin, default scoop and label",
       binWith([](Parameters& p) { p.unitsZ = 2, p.scoop = true, p.labelTab = true; }),
       standard,
       {"scoopRadius: Encoche plus grande que le compartiment. (blocking)",
        "labelTabDepth: Porte-étiquette plus profond que le compartiment. (blocking)"}},
      {"low bin, small scoop",
       binWith([](Parameters& p) { p.unitsZ = 2, p.scoop = true, p.scoopRadius = 7; }),
       standard,
       {}},
      {"scoop as high as the dividers",
       binWith([](Parameters& p) { p.unitsZ = 2, p.scoop = true, p.scoopRadius = 7.05; }),
       standard,
       {}},
      {"options off are not checked",
       binWith([](Parameters& p) { p.unitsZ = 2, p.scoopRadius = 30, p.labelTabDepth = 30; }),
       standard,
       {}},
      {"everything at once",
       binWith([](Parameters& p) {
         // 20 compartments of 0.7 mm dividers: each 1.34 mm, under twice the divider.
         p.unitsX = 1, p.wallThickness = 0.7, p.dividerThickness = 0.7, p.compartmentsX = 20, p.compartmentsY = 20;
         p.scoop = true, p.labelTab = true;
       }),
       standard,
       {"wallThickness: Paroi plus fine que deux lignes de buse. (blocking)",
        "dividerThickness: Cloison plus fine que deux lignes de buse. (blocking)",
        "compartmentsX: Trop de compartiments pour la largeur. (blocking)",
        "compartmentsY: Trop de compartiments pour la profondeur. (blocking)",
        "scoopRadius: Encoche plus grande que le compartiment. (blocking)",
        "labelTabDepth: Porte-étiquette plus profond que le compartiment. (blocking)"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
}

// A Ø 6.5 magnet hole lies 4.8 from the side of the foot's 35.6 mm bottom face, and with an open
// floor 3.25 + 1.2 from the window's side. As polyholes widened by 3.05 (19 sides) it reaches
// 4.8410, by 2.9 4.7650; by 2.3 (18 sides) 4.4679, by 2.2 (17 sides) 4.4253; as a circle widened by
// 3.05, 4.775.
TEST(GridfinityBinTests, CompensatedMagnetHolesMustLeaveTheFootAWall) {
  const std::string pierced = "magnetHoles: Pied percé par le trou d'aimant compensé. (blocking)";
  const Parameters magnets = binWith([](Parameters& p) {
    p.magnetHoles = true;
    p.openFloor = false;
  });
  const Parameters windows = binWith([](Parameters& p) {
    p.magnetHoles = true;
    p.openFloor = true;
  });
  const Parameters none = binWith([](Parameters& p) {
    p.magnetHoles = false;
    p.openFloor = true;
  });
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {"through the foot's side", magnets, polyholeProfile(3.05), {pierced}},
      {"inside the foot", magnets, polyholeProfile(2.9), {}},
      {"round, inside the foot", magnets, profileWith([](PrintProfile& p) { p.holeCompensation = 3.05; }), {}},
      {"into the window", windows, polyholeProfile(2.3), {pierced}},
      {"beside the window", windows, polyholeProfile(2.2), {}},
      {"no magnets", none, polyholeProfile(3.05), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
}

TEST(GridfinityBinTests, TheSectionCutsMagnetsOrACompartmentNeverADivider) {
  const struct {
    const char* name;
    Parameters parameters;
    double x;
  } cases[] = {
      {"defaults", defaultParameters<GridfinityBin>(), -21},
      {"example 3", GridfinityBin::examples()[2], -13},
      {"example 4", GridfinityBin::examples()[3], -41.43333333333333},
      {"magnets, one column", binWith([](Parameters& p) { p.magnetHoles = true; }), -34},
      {"magnets, nine columns", binWith([](Parameters& p) { p.magnetHoles = true, p.compartmentsX = 9; }), -34},
      {"magnets, ten columns", binWith([](Parameters& p) { p.magnetHoles = true, p.compartmentsX = 10; }), -20.575},
      {"magnets, eleven columns", binWith([](Parameters& p) { p.magnetHoles = true, p.compartmentsX = 11; }), -8},
      {"magnets, twelve columns", binWith([](Parameters& p) { p.magnetHoles = true, p.compartmentsX = 12; }), -8},
      {"two columns", binWith([](Parameters& p) { p.compartmentsX = 2; }), -20.575},
  };
  for (const auto& c : cases) {
    const std::optional<Millimeters> plane = GridfinityBin::sectionPlane(c.parameters, PrintProfile::standard());
    ASSERT_TRUE(plane.has_value()) << c.name;
    EXPECT_NEAR(plane->value, c.x, 1e-9) << c.name;
  }
}

TEST(GridfinityBinTests, DimensionsFollowTheOptions) {
  using Keys = std::vector<std::optional<std::string>>;
  const auto keysOf = [](const std::vector<FunctionalDimension>& dimensions) {
    Keys keys;
    for (const FunctionalDimension& dimension : dimensions) keys.push_back(dimension.parameter);
    return keys;
  };
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });

  const std::vector<FunctionalDimension> plain =
      GridfinityBin::dimensions(defaultParameters<GridfinityBin>(), PrintProfile::standard());
  EXPECT_EQ(keysOf(plain), (Keys{std::nullopt, std::nullopt, "floorThickness", "unitsZ", "wallThickness"}));
  ASSERT_EQ(plain.size(), 5u);
  const struct {
    double value;
    Axis axis;
    std::int64_t count;
  } plainValues[] = {{42, Axis::x, 1}, {4.75, Axis::z, 1}, {5.95, Axis::z, 1}, {21, Axis::z, 1}, {1.2, Axis::x, 1}};
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_NEAR(plain[i].value().value, plainValues[i].value, 1e-9) << i;
    EXPECT_EQ(plain[i].axis, plainValues[i].axis) << i;
    EXPECT_EQ(plain[i].count, plainValues[i].count) << i;
  }

  // Example 2: three rows in one column, scoop, label and magnets, 0.2 mm hole compensation.
  const PrintProfile widened = profileWith([](PrintProfile& p) { p.holeCompensation = 0.2; });
  const std::vector<FunctionalDimension> full = GridfinityBin::dimensions(GridfinityBin::examples()[1], widened);
  EXPECT_EQ(keysOf(full),
            (Keys{std::nullopt, std::nullopt, std::nullopt, "floorThickness", "unitsZ", "wallThickness", "magnetHoles",
                  "magnetHoles", "magnetHoles", "scoopRadius", "compartmentsY", "dividerThickness"}));
  ASSERT_EQ(full.size(), 12u);
  EXPECT_EQ(full[1].count, 2);                    // the pitch along Y, twice
  EXPECT_NEAR(full[6].value().value, 6.7, 1e-9);  // the widened magnet hole
  EXPECT_EQ(full[6].symbol, FunctionalDimension::Symbol::diameter);
  EXPECT_NEAR(full[7].value().value, 2.4, 1e-9);  // its depth
  EXPECT_NEAR(full[8].value().value, 26, 1e-9);   // two holes of a cell
  EXPECT_NEAR(full[9].value().value, 8, 1e-9);    // the scoop, drawn at 45°
  EXPECT_EQ(full[9].symbol, FunctionalDimension::Symbol::radius);
  EXPECT_NEAR(full[10].value().value, (125.5 - 2.4 - 2 * 1.2) / 3, 1e-9);
  EXPECT_EQ(full[10].count, 3);
  EXPECT_NEAR(full[11].value().value, 1.2, 1e-9);

  // Polyholes are not drawn as circles.
  EXPECT_EQ(GridfinityBin::dimensions(GridfinityBin::examples()[1], polyholes).size(), 9u);
  // Several columns: the divider is dimensioned across X only.
  EXPECT_EQ(keysOf(GridfinityBin::dimensions(GridfinityBin::examples()[3], PrintProfile::standard())),
            (Keys{std::nullopt, std::nullopt, std::nullopt, "floorThickness", "unitsZ", "wallThickness",
                  "compartmentsX", "dividerThickness", "scoopRadius", "compartmentsY"}));
}

TEST(GridfinityBinTests, TheDefaultBinStandsOnTwoFeet) {
  const Parameters parameters = defaultParameters<GridfinityBin>();
  const Solid bin = buildBin(parameters);
  expectPrintableBody(bin, 0);
  expectBounds(bin, {-41.75, -20.75, 0}, {41.75, 20.75, 25.4});
  expectVolume(bin, plainBinVolume(parameters), 1e-3);

  // Two feet, each 37.2 mm wide between its bevels, centred on x = ±21.
  const auto feet = sectionContours(bin, 1.7);
  ASSERT_EQ(feet.size(), 2u);
  EXPECT_NEAR(feet[0].min.x.value + feet[0].max.x.value + feet[1].min.x.value + feet[1].max.x.value, 0, 1e-9);
  EXPECT_NEAR(std::abs(feet[0].min.x.value + feet[0].max.x.value) / 2, 21, 1e-9);
  EXPECT_NEAR(feet[0].max.x.value - feet[0].min.x.value, 37.2, 1e-9);

  // The wall: 1.2 mm up to 19.6, 2.6 mm at the lip's base, 1.9 mm along the lip.
  const struct { double z, wall; } walls[] = {{10, 1.2}, {19.5, 1.2}, {20.3, 1.9}, {21.35, 2.25}, {22.5, 1.9}};
  for (const auto& level : walls) {
    const auto contours = sectionContours(bin, level.z);
    ASSERT_EQ(contours.size(), 2u) << level.z;
    EXPECT_NEAR(contours[1].max.x.value, 41.75 - level.wall, 1e-9) << level.z;
    EXPECT_NEAR(contours[1].min.y.value, -20.75 + level.wall, 1e-9) << level.z;
  }
}

TEST(GridfinityBinTests, MagnetHolesAndAWindowUnderEveryCell) {
  // Example 3 and the same bin without holes or windows.
  const Parameters example = GridfinityBin::examples()[2];
  Parameters plain = example;
  plain.magnetHoles = false;
  plain.openFloor = false;
  const Solid bin = buildBin(example);
  expectPrintableBody(bin, 1);
  expectBounds(bin, {-20.75, -20.75, 0}, {20.75, 20.75, 18.4});

  // Four 6.5 mm holes 2.4 mm deep, and a 17.1 mm window with corners of 2 through 5.95 mm.
  const double magnet = polygonArea(static_cast<double>(Tessellation::standard.segmentsForRadius(3.25)), 3.25) * 2.4;
  const double window =
      (17.1 * 17.1 - 16 + polygonArea(static_cast<double>(Tessellation::standard.segmentsForRadius(2)), 2)) * 5.95;
  expectVolume(bin, buildBin(plain).volume().value - 4 * magnet - window, 1e-9);

  // The window's sides lie 1.2 mm inside the magnet holes' inner edges.
  const auto low = sectionContours(bin, 1);
  ASSERT_EQ(low.size(), 6u);  // the foot, the window, four holes
  EXPECT_NEAR(low[1].max.x.value, 8.55, 1e-9);
  EXPECT_NEAR(low[1].min.y.value, -8.55, 1e-9);
  EXPECT_NEAR(low[2].max.x.value - low[2].min.x.value, 6.5, 1e-3);
}

TEST(GridfinityBinTests, PolyholeMagnetsAreThirteenSidedPrisms) {
  const PrintProfile polyholes = profileWith([](PrintProfile& p) { p.polyholes = true; });
  const Parameters magnets = binWith([](Parameters& p) { p.unitsX = 1, p.unitsZ = 2, p.magnetHoles = true; });
  Parameters plain = magnets;
  plain.magnetHoles = false;
  const double hole = polygonArea(13, 3.25 / std::cos(std::numbers::pi / 13)) * 2.4;
  expectVolume(buildBin(magnets, polyholes), buildBin(plain, polyholes).volume().value - 4 * hole, 1e-9);
}

TEST(GridfinityBinTests, DividersSplitTheCavityIntoCompartments) {
  // Example 4 without its scoop: three columns and two rows.
  Parameters parameters = GridfinityBin::examples()[3];
  parameters.scoop = false;
  const Solid bin = buildBin(parameters);
  expectPrintableBody(bin, 0);
  const auto contours = sectionContours(bin, 15);
  ASSERT_EQ(contours.size(), 7u);  // the wall and six compartments
  std::vector<double> edges;
  for (std::size_t i = 1; i < contours.size(); ++i) {
    edges.push_back(contours[i].min.x.value);
    edges.push_back(contours[i].max.x.value);
    edges.push_back(contours[i].min.y.value);
    edges.push_back(contours[i].max.y.value);
  }
  // Faces of the dividers at x = ±20.7167 and y = 0, each 1.2 mm thick.
  for (const double face : {-20.7167 - 0.6, -20.7167 + 0.6, 20.7167 - 0.6, 20.7167 + 0.6, -0.6, 0.6}) {
    EXPECT_EQ(std::count_if(edges.begin(), edges.end(), [&](double edge) { return std::abs(edge - face) < 1e-4; }),
              face == -0.6 || face == 0.6 ? 3 : 2)
        << face;
  }
}

TEST(GridfinityBinTests, CrossingDividersAddTheirOwnVolumeOnce) {
  // Four by four compartments in a 2 × 2 bin: three dividers each way, nine crossings.
  const Parameters divided = binWith([](Parameters& p) { p.unitsY = 2, p.compartmentsX = 4, p.compartmentsY = 4; });
  Parameters plain = divided;
  plain.compartmentsX = plain.compartmentsY = 1;
  const Solid bin = buildBin(divided);
  expectPrintableBody(bin, 0);
  // Each divider is 1.2 thick and 14.05 high across the 81.1 mm cavity; the crossings count once,
  // and the last 0.4 mm under the top meet walls already thickening at 45° (0.08 mm² per end).
  const double t = 1.2;
  const double h = 14.05;
  const double expected = 6 * t * 81.1 * h - 9 * t * t * h - 12 * t * 0.08;
  EXPECT_NEAR(bin.volume().value - buildBin(plain).volume().value, expected, 1e-3);
}

TEST(GridfinityBinTests, TheScoopRoundsTheFrontCornerOfTheFloor) {
  const Solid bin = buildBin(binWith([](Parameters& p) { p.unitsX = 1, p.scoop = true; }));
  expectPrintableBody(bin, 0);
  // A quarter round of 8 mm from the floor at 5.95 to the front wall at -19.55: at h above the
  // floor the cavity's front edge lies 8 - sqrt(64 - (8 - h)²) behind the wall.
  const struct {
    double h, front;
  } levels[] = {{1, -19.55 + 8 - std::sqrt(15.0)}, {4, -19.55 + 8 - std::sqrt(48.0)}, {8.5, -19.55}};
  for (const auto& level : levels) {
    const auto contours = sectionContours(bin, 5.95 + level.h);
    ASSERT_EQ(contours.size(), 2u) << level.h;
    EXPECT_NEAR(contours[1].min.y.value, level.front, 0.01) << level.h;  // the standard chord tolerance
    EXPECT_NEAR(contours[1].max.y.value, 19.55, 1e-9) << level.h;
  }
}

TEST(GridfinityBinTests, TheLabelLedgeHangsAt45DegreesFromTheBackWall) {
  const Solid bin = buildBin(binWith([](Parameters& p) { p.unitsX = 1, p.labelTab = true; }));
  expectPrintableBody(bin, 0);
  // The ledge's top is at 20, 12 mm deep, with a front face 0.8 mm high (two nozzle widths); below
  // it the cavity's back edge moves forward 1 mm per mm up.
  const struct { double z, back; } levels[] = {{7.5, 19.55 - 0.3}, {9, 19.55 - 1.8}, {19.5, 19.55 - 12}};
  for (const auto& level : levels) {
    const auto contours = sectionContours(bin, level.z);
    ASSERT_EQ(contours.size(), 2u) << level.z;
    EXPECT_NEAR(contours[1].max.y.value, level.back, 1e-9) << level.z;
  }
}

TEST(GridfinityBinTests, TheThickestWallBuilds) {
  // Its chamfer has no height: the wall is 2.6 mm from the floor up to the lip.
  const Parameters parameters = binWith([](Parameters& p) { p.unitsX = 1, p.unitsZ = 2, p.wallThickness = 2.6; });
  const Solid bin = buildBin(parameters);
  expectPrintableBody(bin, 0);
  expectVolume(bin, plainBinVolume(parameters), 1e-3);
  const auto contours = sectionContours(bin, 10);
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_NEAR(contours[1].max.x.value, 20.75 - 2.6, 1e-9);
}

TEST(GridfinityBinTests, NothingLeavesTheOutlineWithThinWalls) {
  // With 0.8 mm walls the cavity's square corners lie outside the rounded outline, 0.42 mm beyond
  // it on the diagonal; the scoop and the ledge reach into them.
  const Parameters parameters = binWith([](Parameters& p) {
    p.unitsX = 1, p.wallThickness = 0.8, p.scoop = true, p.labelTab = true, p.compartmentsX = 2;
  });
  const Solid bin = buildBin(parameters);
  expectPrintableBody(bin, 0);
  expectBounds(bin, {-20.75, -20.75, 0}, {20.75, 20.75, 25.4});
  const Profile2D outline = GridfinityGrid::outline(1, 1);
  // Through the scoop (5.95 to 13.95) and the ledge (8 to 20), every point of the outside lies on
  // the outline.
  for (const double z : {6.5, 10.0, 13.5, 16.0, 19.5}) {
    const Profile2D section = bin.section(z);
    const auto outer = std::max_element(section.contours.begin(), section.contours.end(),
                                        [](const Profile2D::Contour& a, const Profile2D::Contour& b) {
                                          return Profile2D(a).bounds()->max.x - Profile2D(a).bounds()->min.x <
                                                 Profile2D(b).bounds()->max.x - Profile2D(b).bounds()->min.x;
                                        });
    ASSERT_NE(outer, section.contours.end()) << z;
    EXPECT_TRUE(Profile2D(*outer).liesOn(outline, 1e-6)) << z;
  }
}

TEST(GridfinityBinTests, CountsOutsideTheFormAreRefusedWithoutWork) {
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const struct {
    Parameters parameters;
    const char* refusal;
  } cases[] = {
      {binWith([](Parameters& p) { p.unitsX = 9; }), "unitsX: doit être compris entre 1 et 8 (reçu 9)."},
      {binWith([](Parameters& p) { p.unitsY = 0; }), "unitsY: doit être compris entre 1 et 8 (reçu 0)."},
      {binWith([](Parameters& p) { p.unitsZ = 1; }), "unitsZ: doit être compris entre 2 et 12 (reçu 1)."},
      {binWith([](Parameters& p) { p.compartmentsX = std::numeric_limits<std::int64_t>::max(); }),
       "compartmentsX: doit être compris entre 1 et 12 (reçu 9223372036854775807)."},
      {binWith([](Parameters& p) { p.compartmentsY = std::numeric_limits<std::int64_t>::min(); }),
       "compartmentsY: doit être compris entre 1 et 12 (reçu -9223372036854775808)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusalOf([&] { (void)buildBin(c.parameters); }), c.refusal);
  }
  // The checks and the drawing answer at once, whatever the counts.
  EXPECT_EQ(issueLines(cases[3].parameters.validationIssues(PrintProfile::standard())),
            Lines{"compartmentsX: Trop de compartiments pour la largeur. (blocking)"});
  EXPECT_EQ(GridfinityBin::dimensions(cases[3].parameters, PrintProfile::standard()).size(), 7u);
  Parameters many = binWith([](Parameters& p) { p.magnetHoles = true; });
  many.compartmentsX = huge;
  EXPECT_TRUE(GridfinityBin::sectionPlane(many, PrintProfile::standard()).has_value());
  many.unitsX = huge;
  EXPECT_FALSE(GridfinityBin::sectionPlane(many, PrintProfile::standard()).has_value());
  EXPECT_TRUE(GridfinityBin::dimensions(many, PrintProfile::standard()).empty());
}

}  // namespace gridfinityBinTests
}  // namespace zelto
