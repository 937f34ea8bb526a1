// The tray: form, shell, finger slots, rule order, bevel, drawing and text.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZeltoTemplates/Storage/Tray.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace trayTests {

using namespace zelto::testing;
using Parameters = Tray::Parameters;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;

Parameters defaults() { return defaultParameters<Tray>(); }

Parameters with(void (*change)(Parameters&)) { return changedDefaults<Tray>(change); }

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

// The outline's prism less the cavity's, before any slot.
double shellVolume(const Parameters& p) {
  return outlineArea(p, 0) * p.rimHeight.value -
         outlineArea(p, p.wallThickness.value) * (p.rimHeight - p.floorThickness).value;
}

// One finger slot through a flat wall: the stadium's polygon times the wall's thickness.
double slotVolume(const Parameters& p) {
  const double length = std::min(p.depth.value / 2, 60.0);
  return ((length - 10) * 10 + standardCircleArea(5)) * p.wallThickness.value;
}

TEST(TrayTests, IdentityAndForm) {
  EXPECT_EQ(Tray::id().rawValue, "storage.tray");
  EXPECT_EQ(Tray::family(), TemplateFamily::storage);
  EXPECT_EQ(Tray::level(), 3);
  EXPECT_EQ(Tray::localizedName().key(), "Plateau");
  EXPECT_EQ(Tray::summary().key(), "Plateau à rebord, poignées en fente");
  EXPECT_EQ(Tray::symbolName(), "tray");
  EXPECT_EQ(recordKeys<Parameters>(), (std::vector<std::string>{"width", "depth", "rimHeight", "wallThickness",
                                                                "floorThickness", "cornerRadius", "handles"}));
  std::vector<std::string> formKeys;
  for (const ParameterField& field : Tray::schema().fields) {
    formKeys.push_back(field.key);
  }
  EXPECT_EQ(formKeys, (std::vector<std::string>{"width", "depth", "rimHeight", "cornerRadius", "wallThickness",
                                                "floorThickness", "handles"}));
  EXPECT_EQ(defaults(), (Parameters{200, 120, 25, 2, 2, 10, true}));
  EXPECT_EQ(Tray::examples().front(), defaults());
  EXPECT_EQ(Tray::examples().size(), 4u);
}

TEST(TrayTests, HandlesAreStoredAsABoolean) {
  const nlohmann::json json = defaults();
  EXPECT_EQ(json["handles"], true);
  EXPECT_EQ(json["rimHeight"], 25.0);
  EXPECT_EQ(json.get<Parameters>(), defaults());
  nlohmann::json number = json;
  number["handles"] = 1;
  EXPECT_THROW((void)number.get<Parameters>(), DecodingError);
  nlohmann::json missing = json;
  missing.erase("handles");
  EXPECT_THROW((void)missing.get<Parameters>(), DecodingError);
}

TEST(TrayTests, TheDefaultTrayHasASlotThroughEachEndWall) {
  const Parameters p = defaults();
  const Solid tray = Tray::makeSolid(p, PrintProfile::standard());
  // Two slots through the walls: two handles.
  expectPrintableBody(tray, 2);
  expectBounds(tray, {-100, -60, 0}, {100, 60, 25});
  expectVolume(tray, shellVolume(p) - 2 * slotVolume(p), 1e-6);
  // 60 mm long, 10 mm high, centred on y = 0 and z = 16, through both walls.
  for (const double x : {-99.0, 99.0}) {
    SCOPED_TRACE(x);
    EXPECT_FALSE(hasMaterialAt(tray, x, 0, 16));
    EXPECT_FALSE(hasMaterialAt(tray, x, 29.8, 16));
    EXPECT_FALSE(hasMaterialAt(tray, x, 0, 11.2));
    EXPECT_FALSE(hasMaterialAt(tray, x, 0, 20.8));
    EXPECT_TRUE(hasMaterialAt(tray, x, 30.3, 16));
    EXPECT_TRUE(hasMaterialAt(tray, x, 0, 10.7));
    EXPECT_TRUE(hasMaterialAt(tray, x, 0, 21.3));
    // The round ends: a corner of the slot's box is still wall.
    EXPECT_TRUE(hasMaterialAt(tray, x, 29.5, 11.5));
  }
  // The long walls are whole.
  EXPECT_TRUE(hasMaterialAt(tray, 0, 59, 16));
  EXPECT_TRUE(hasMaterialAt(tray, 0, -59, 16));
}

TEST(TrayTests, EveryExampleIsAnOpenShellWithItsSlots) {
  for (const Parameters& p : Tray::examples()) {
    SCOPED_TRACE(Tray::shortDescription(p).string());
    const Solid tray = Tray::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(tray, p.handles ? 2 : 0);
    expectBounds(tray, {-p.width / 2, -p.depth / 2, 0}, {p.width / 2, p.depth / 2, p.rimHeight});
    expectVolume(tray, shellVolume(p) - (p.handles ? 2 * slotVolume(p) : 0), 1e-6);
  }
  // Square corners: the closed form with nothing tessellated.
  const Parameters square = Tray::examples()[3];
  expectVolume(Tray::makeSolid(square, PrintProfile::standard()), 80 * 80 * 20 - 76.8 * 76.8 * 18.4, 1e-9);
}

TEST(TrayTests, AShallowTrayGetsSlotsHalfItsDepthLong) {
  // 40 mm deep: slots of 20 mm, from y = -10 to 10, within the flat of the end walls.
  const Parameters p{80, 40, 30, 2, 2, 5, true};
  const Solid tray = Tray::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(tray, 2);
  expectVolume(tray, shellVolume(p) - 2 * slotVolume(p), 1e-6);
  EXPECT_FALSE(hasMaterialAt(tray, 39, 9.7, 21));
  EXPECT_TRUE(hasMaterialAt(tray, 39, 10.3, 21));
}

TEST(TrayTests, SlotsCutThroughFullyRoundedEnds) {
  // Radius of half the depth: each end wall is a half circle; the slot, 30 mm long, still passes
  // through it.
  const Parameters p{120, 60, 25, 2, 2, 30, true};
  EXPECT_TRUE(p.validationIssues(PrintProfile::standard()).empty());
  const Solid tray = Tray::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(tray, 2);
  expectBounds(tray, {-60, -30, 0}, {60, 30, 25});
  EXPECT_FALSE(hasMaterialAt(tray, 59, 0, 16));
  EXPECT_FALSE(hasMaterialAt(tray, -59, 0, 16));
  EXPECT_TRUE(hasMaterialAt(tray, 59, 0, 22));
}

TEST(TrayTests, TheFirstFailingRuleIsTheOnlyIssue) {
  const std::string radius = "cornerRadius: Rayon plus grand que la moitié du plus petit côté. (blocking)";
  const std::string low = "rimHeight: Rebord trop bas pour les poignées. (blocking)";
  const std::string thin = "wallThickness: Paroi plus fine que deux lignes de buse. (warning)";
  const PrintProfile standard = PrintProfile::standard();
  const PrintProfile wideNozzle = profileWith([](PrintProfile& q) { q.nozzleDiameter = 1.2; });  // two lines: 2.4 mm
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {"defaults", defaults(), standard, {}},
      {"radius of half the depth", with([](Parameters& q) { q.cornerRadius = 60; }), standard, {}},
      {"radius over half the depth", with([](Parameters& q) { q.cornerRadius = 60.5; }), standard, {radius}},
      {"rim just high enough", with([](Parameters& q) { q.rimHeight = 20; }), standard, {}},
      {"rim too low", with([](Parameters& q) { q.rimHeight = 19.5; }), standard, {low}},
      {"low rim without handles",
       with([](Parameters& q) {
         q.rimHeight = 5;
         q.handles = false;
       }),
       standard,
       {}},
      {"two lines", with([](Parameters& q) { q.wallThickness = 0.8; }), standard, {}},
      {"thin wall", with([](Parameters& q) { q.wallThickness = 0.7; }), standard, {thin}},
      {"thin for a wide nozzle", defaults(), wideNozzle, {thin}},
      {"radius hides the rest",
       with([](Parameters& q) {
         q.cornerRadius = 61;
         q.rimHeight = 10;
       }),
       wideNozzle,
       {radius}},
      {"low rim hides the thin wall", with([](Parameters& q) { q.rimHeight = 10; }), wideNozzle, {low}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
}

class TrayChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(TrayChamferTests, TheBevelStaysInTheFloorAndTheCorners) { expectBoundedChamfer(GetParam()); }

Solid trayWith(const Parameters& p, double edge) { return Tray::makeSolid(p, edgeRadius(edge)); }

INSTANTIATE_TEST_SUITE_P(
    Tray, TrayChamferTests,
    ::testing::Values(ChamferCase{"defaults unbevelled", [] { return trayWith(defaults(), 0); }, 0, 5, 2},
                      ChamferCase{"defaults", [] { return trayWith(defaults(), 0.6); }, 0.6, 5, 2},
                      // Half the 2 mm floor.
                      ChamferCase{"bounded by the floor", [] { return trayWith(defaults(), 3); }, 1, 5, 2},
                      // Square corners: only the floor bounds it.
                      ChamferCase{"square corners", [] { return trayWith(Tray::examples()[3], 3); }, 0.8, 5, 0},
                      // Half the 1 mm corner radius, below half the 6 mm floor.
                      ChamferCase{"bounded by the corners",
                                  [] {
                                    return trayWith({100, 60, 30, 2, 6, 1, true}, 3);
                                  },
                                  0.5, 8, 2}),
    chamferCaseName);

TEST(TrayTests, TheDrawingMeasuresTheWallAndTheFloorThroughTheMiddle) {
  const PrintProfile standard = PrintProfile::standard();
  const std::vector<FunctionalDimension> dimensions = Tray::dimensions(defaults(), standard);
  ASSERT_EQ(dimensions.size(), 2u);
  const FunctionalDimension& wall = dimensions[0];
  EXPECT_EQ(wall.parameter, "wallThickness");
  EXPECT_EQ(wall.axis, Axis::x);
  EXPECT_EQ(wall.views, std::vector<View>{View::sectionA});
  EXPECT_EQ(wall.from, (Vector3D{98, -30, 13.5}));
  EXPECT_EQ(wall.to, (Vector3D{100, -30, 13.5}));
  const FunctionalDimension& floor = dimensions[1];
  EXPECT_EQ(floor.parameter, "floorThickness");
  EXPECT_EQ(floor.axis, Axis::z);
  EXPECT_EQ(floor.views, std::vector<View>{View::sectionB});
  EXPECT_EQ(floor.from, (Vector3D{0, 0, 0}));
  EXPECT_EQ(floor.to, (Vector3D{0, 0, 2}));
  for (const FunctionalDimension& d : dimensions) {
    EXPECT_EQ(d.count, 1);
    EXPECT_FALSE(d.isAuxiliary || d.spansRepeats || d.fromAxis || d.toAxis);
    EXPECT_FALSE(d.symbol.has_value() || d.suffix.has_value());
  }
  EXPECT_EQ(Tray::sectionPlane(Tray::examples()[2], standard), std::optional<Millimeters>(0));
}

TEST(TrayTests, TheDescriptionGivesTheOuterSize) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(Tray::shortDescription(defaults()).string(), "Plateau 200 × 120 × 25 mm");
  EXPECT_EQ(Tray::shortDescription(with([](Parameters& q) { q.rimHeight = 12.5; })).string(),
            "Plateau 200 × 120 × 12,5 mm");
}

}  // namespace trayTests
}  // namespace zelto
