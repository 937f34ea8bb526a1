// The drawer cabinet: the cabinet on its back, the drawer and its lip, how a drawer fits its cell,
// rules, drawing and text.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoTemplates/Storage/DrawerCabinet.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace drawerCabinetTests {

using namespace zelto::testing;
using Parameters = DrawerCabinet::Parameters;
using Part = DrawerCabinet::Part;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;

Parameters defaults() { return defaultParameters<DrawerCabinet>(); }

Parameters with(void (*change)(Parameters&)) { return changedDefaults<DrawerCabinet>(change); }

Parameters drawerOf(Parameters p) {
  p.part = Part::drawer;
  return p;
}

// The lip's cross-section outside the front face: from the face (where the sloping underside has
// risen by C × 0.5 / (C + 0.5) above its foot) out to its 2 mm outer edge, C long.
double lipAreaOutside(double C) {
  const double heightAtFace = C + 2 - C * 0.5 / (C + 0.5);
  return C * (heightAtFace + 2) / 2;
}

TEST(DrawerCabinetTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaults(), (Parameters{Part::cabinet, 100, 80, 90, 3, 2, 0.4, true}));
  EXPECT_EQ(DrawerCabinet::examples().front(), defaults());
  const Parameters p = defaults();
  EXPECT_NEAR(p.cellHeight(), 82.0 / 3, 1e-12);
  EXPECT_NEAR(p.drawerWidth(), 95.2, 1e-12);
  EXPECT_NEAR(p.drawerLength(), 77.6, 1e-12);
  EXPECT_NEAR(p.drawerHeight(), 82.0 / 3 - 0.4, 1e-12);
}

TEST(DrawerCabinetTests, ThePieceIsStoredByItsName) {
  const nlohmann::json json = DrawerCabinet::examples()[1];
  EXPECT_EQ(json.at("part"), "drawer");
  EXPECT_EQ(json.get<Parameters>(), DrawerCabinet::examples()[1]);
  nlohmann::json unknown = json;
  unknown["part"] = "cupboard";
  EXPECT_THROW((void)unknown.get<Parameters>(), DecodingError);
}

TEST(DrawerCabinetTests, TheCabinetLiesOnItsBackWithItsCellsOpenUpwards) {
  const Parameters p = defaults();
  const Solid cabinet = DrawerCabinet::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(cabinet, 0);
  expectBounds(cabinet, {-50, -45, 0}, {50, 45, 80});
  const double S = p.cellHeight();
  expectVolume(cabinet, 100 * 90 * 80 - 3 * 96 * S * 78, 1e-9);
  // Open at the front (z = 80) over each cell, closed by the back (z < 2) and on the shelves.
  const Profile2D front = cabinet.section(Millimeters(79));
  EXPECT_NEAR(front.signedArea().value, 100 * 90 - 3 * 96 * S, 1e-6);
  EXPECT_NEAR(cabinet.section(Millimeters(1)).signedArea().value, 100 * 90, 1e-6);
}

TEST(DrawerCabinetTests, TheDefaultDrawerIsATrayWithALip) {
  const Parameters p = drawerOf(defaults());
  const Solid drawer = DrawerCabinet::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(drawer, 0);
  const double hd = p.drawerHeight();
  // The lip is 40 wide and stands 6 proud of the front face.
  expectBounds(drawer, {-47.6, -38.8 - 6, 0}, {47.6, 38.8, hd}, 1e-9);
  expectBounds(drawer.intersection(Solid::box(200, 10, 100).translated(0, -38.8 - 5, -1)),
               {-20, -44.8, hd - 9 + 6 * 0.5 / 6.5}, {20, -38.8, hd - 1}, 1e-9);
  const double tray = 95.2 * 77.6 * hd - 91.2 * 73.6 * (hd - 2);
  expectVolume(drawer, tray + 40 * lipAreaOutside(6), 1e-9);
  Parameters plain = p;
  plain.handle = false;
  expectVolume(DrawerCabinet::makeSolid(plain, PrintProfile::standard()), tray, 1e-9);
}

TEST(DrawerCabinetTests, ALowDrawerGetsAShorterLip) {
  // Six drawers in 90 mm: cells of 12.67, a drawer 12.27 high, a lip of hd/2 - 1 ≈ 5.13.
  const Parameters p = drawerOf(with([](Parameters& q) { q.drawers = 6; }));
  const double hd = p.drawerHeight();
  const double C = hd / 2 - 1;
  EXPECT_NEAR(C, 5.1333, 1e-4);
  const Solid drawer = DrawerCabinet::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(drawer, 0);
  expectBounds(drawer, {-47.6, -38.8 - C, 0}, {47.6, 38.8, hd}, 1e-9);
  expectVolume(drawer, 95.2 * 77.6 * hd - 91.2 * 73.6 * (hd - 2) + 40 * lipAreaOutside(C), 1e-9);
}

TEST(DrawerCabinetTests, ANarrowDrawerGetsAHandleHalfItsWidth) {
  const Parameters p = drawerOf(with([](Parameters& q) { q.width = 60; }));  // Wd = 55.2
  const Solid handle = DrawerCabinet::makeSolid(p, PrintProfile::standard())
                           .intersection(Solid::box(200, 10, 100).translated(0, -38.8 - 5, -1));
  const double hd = p.drawerHeight();
  expectBounds(handle, {-13.8, -44.8, hd - 9 + 6 * 0.5 / 6.5}, {13.8, -38.8, hd - 1}, 1e-9);
}

// The drawer turned into the cabinet's frame (its floor on y = 0, its front towards +z) and slid
// into cell `cell`, front flush with the cabinet's front, floating half the clearance above the shelf.
Solid drawerInCell(const Parameters& p, const Solid& drawer, std::int64_t cell, Vector3D move = {0, 0, 0}) {
  const double t = p.wallThickness.value;
  const double shelf = -p.height.value / 2 + t + static_cast<double>(cell) * (p.cellHeight() + t);
  return drawer.rotated(Degrees(-90), Degrees(0), Degrees(0))
      .translated(move.x, shelf + p.clearance.value / 2 + move.y.value,
                  p.depth.value - p.drawerLength() / 2 + move.z.value);
}

TEST(DrawerCabinetTests, EachDrawerFitsItsCellWithTheClearanceAllRound) {
  for (const std::size_t example : {std::size_t{0}, std::size_t{2}}) {
    const Parameters p = DrawerCabinet::examples()[example];
    SCOPED_TRACE(DrawerCabinet::shortDescription(p).key() + " " + std::to_string(example));
    const Solid cabinet = DrawerCabinet::makeSolid(p, PrintProfile::standard());
    const Solid drawer = DrawerCabinet::makeSolid(drawerOf(p), PrintProfile::standard());
    const double c = p.clearance.value;
    const double beyond = c + 0.05;
    for (std::int64_t cell = 0; cell < p.drawers; ++cell) {
      SCOPED_TRACE(cell);
      EXPECT_TRUE(cabinet.intersection(drawerInCell(p, drawer, cell)).isEmpty());
      // Any move beyond the clearance hits a wall, a shelf or the back.
      for (const Vector3D move : {Vector3D{beyond, 0, 0}, Vector3D{-beyond, 0, 0}, Vector3D{0, beyond / 2, 0},
                                  Vector3D{0, -beyond / 2, 0}, Vector3D{0, 0, -beyond}}) {
        EXPECT_FALSE(cabinet.intersection(drawerInCell(p, drawer, cell, move)).isEmpty())
            << move.x.value << " " << move.y.value << " " << move.z.value;
      }
    }
  }
}

TEST(DrawerCabinetTests, TheRulesReportOnlyTheFirstIssue) {
  const PrintProfile standard = PrintProfile::standard();
  const PrintProfile wideNozzle = profileWith([](PrintProfile& q) { q.nozzleDiameter = 0.8; });
  const std::string drawers = "drawers: Cases de moins de 12 mm : trop de tiroirs pour la hauteur. (blocking)";
  const std::string small = "width: Caisson trop petit pour ses tiroirs. (blocking)";
  const std::string wall = "wallThickness: Paroi plus fine que deux lignes de buse. (warning)";
  const struct {
    const char* name;
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {"defaults", defaults(), standard, {}},
      {"six drawers in 90 mm", with([](Parameters& q) { q.drawers = 6; }), standard, {}},
      {"six drawers in 80 mm",
       with([](Parameters& q) {
         q.drawers = 6;
         q.height = 80;
       }),
       standard,
       {drawers}},
      {"low cells and a narrow drawer",
       with([](Parameters& q) {
         q.drawers = 6;
         q.height = 80;
         q.width = 14;
       }),
       standard,
       {drawers}},
      {"narrow drawer", with([](Parameters& q) { q.width = 14; }), standard, {small}},
      {"short drawer", with([](Parameters& q) { q.depth = 12; }), standard, {small}},
      {"drawer of 10 mm", with([](Parameters& q) { q.width = 14.8; }), standard, {}},
      {"thin wall for a wide nozzle", with([](Parameters& q) { q.wallThickness = 1.2; }), wideNozzle, {wall}},
      {"small cabinet before a thin wall", with([](Parameters& q) { q.width = 14; }), wideNozzle, {small}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues) << c.name;
  }
  // A warning does not stop the build.
  EXPECT_NO_THROW(build<DrawerCabinet>(with([](Parameters& q) { q.wallThickness = 1.2; }), wideNozzle));
}

// Cabinet and drawer alike stay below their 2 mm back or floor: min(t/2, e).
Solid cabinetWithEdge(double radius) { return DrawerCabinet::makeSolid(defaults(), edgeRadius(radius)); }
Solid drawerWithEdge(double radius) { return DrawerCabinet::makeSolid(drawerOf(defaults()), edgeRadius(radius)); }

class DrawerCabinetChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(DrawerCabinetChamferTests, EdgeRadiusBevelsTheBottomWithinTheBackOrFloor) { expectBoundedChamfer(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Pieces, DrawerCabinetChamferTests,
    ::testing::Values(ChamferCase{"cabinet sharp", [] { return cabinetWithEdge(0); }, 0, 1.5, 0},
                      ChamferCase{"cabinet small edge", [] { return cabinetWithEdge(0.5); }, 0.5, 1.5, 0},
                      ChamferCase{"cabinet large edge", [] { return cabinetWithEdge(3); }, 1, 1.5, 0},
                      ChamferCase{"drawer sharp", [] { return drawerWithEdge(0); }, 0, 1.5, 0},
                      ChamferCase{"drawer small edge", [] { return drawerWithEdge(0.5); }, 0.5, 1.5, 0},
                      ChamferCase{"drawer large edge", [] { return drawerWithEdge(3); }, 1, 1.5, 0}),
    chamferCaseName);

TEST(DrawerCabinetTests, TheDrawingMeasuresTheWallsAndTheFirstCell) {
  const PrintProfile standard = PrintProfile::standard();
  const std::vector<FunctionalDimension> cabinet = DrawerCabinet::dimensions(defaults(), standard);
  ASSERT_EQ(cabinet.size(), 2u);
  const double S = 82.0 / 3;
  EXPECT_EQ(cabinet[0].from, (Vector3D{-50, -43 + S / 2, 80}));
  EXPECT_EQ(cabinet[0].to, (Vector3D{-48, -43 + S / 2, 80}));
  EXPECT_EQ(cabinet[0].axis, Axis::x);
  EXPECT_EQ(cabinet[0].views, std::vector<View>{View::top});
  EXPECT_EQ(cabinet[0].parameter, "wallThickness");
  EXPECT_EQ(cabinet[1].axis, Axis::y);
  EXPECT_EQ(cabinet[1].parameter, std::nullopt);
  EXPECT_NEAR(cabinet[1].value().value, S, 1e-9);
  EXPECT_EQ(cabinet[1].from, (Vector3D{0, -43, 80}));

  const std::vector<FunctionalDimension> drawer = DrawerCabinet::dimensions(drawerOf(defaults()), standard);
  ASSERT_EQ(drawer.size(), 1u);
  EXPECT_NEAR(drawer[0].to.x.value, 47.6, 1e-9);
  EXPECT_NEAR(drawer[0].to.z.value, (S - 0.4) / 2, 1e-9);
  EXPECT_NEAR(drawer[0].value().value, 2, 1e-9);
  EXPECT_EQ(drawer[0].views, std::vector<View>{View::sectionA});
  EXPECT_EQ(drawer[0].parameter, "wallThickness");
  EXPECT_FALSE(DrawerCabinet::sectionPlane(defaults(), standard).has_value());
}

TEST(DrawerCabinetTests, MeasuresOutsideTheBuildersContractAreRefused) {
  for (const std::int64_t count : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{7}, std::int64_t{1} << 50}) {
    Parameters p = defaults();
    p.drawers = count;
    EXPECT_EQ(refusalOf([&] { DrawerCabinet::makeSolid(p, PrintProfile::standard()); }).rfind("drawers: ", 0), 0u)
        << count;
  }
  EXPECT_EQ(refusalOf([] {
              DrawerCabinet::makeSolid(with([](Parameters& q) { q.wallThickness = -1; }), PrintProfile::standard());
            }).rfind("wallThickness: ", 0),
            0u);
  EXPECT_EQ(refusalOf([] {
              DrawerCabinet::makeSolid(drawerOf(with([](Parameters& q) { q.clearance = -0.5; })),
                                       PrintProfile::standard());
            }).rfind("clearance: ", 0),
            0u);
}

TEST(DrawerCabinetTests, BothDescriptionsGiveTheCabinetsSize) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(DrawerCabinet::shortDescription(defaults()).string(), "Caisson 100 × 80 × 90 mm à 3 tiroirs");
  EXPECT_EQ(DrawerCabinet::shortDescription(drawerOf(defaults())).string(),
            "Tiroir du caisson 100 × 80 × 90 mm à 3 tiroirs");
  EXPECT_EQ(DrawerCabinet::shortDescription(with([](Parameters& q) { q.depth = 82.5; })).string(),
            "Caisson 100 × 82,5 × 90 mm à 3 tiroirs");
  EXPECT_EQ(DrawerCabinet::shortDescription(defaults()).key(), "Caisson %@ mm à %lld tiroirs");
}

}  // namespace drawerCabinetTests
}  // namespace zelto
