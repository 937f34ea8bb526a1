// The battery tray: form, cells, pocket grid, rule, bevel and text.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ZeltoTemplates/Storage/BatteryTray.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace batteryTrayTests {

using namespace zelto::testing;
using Parameters = BatteryTray::Parameters;
using Cell = BatteryTray::Cell;

Parameters defaults() { return defaultParameters<BatteryTray>(); }

// Whether the part holds material in a small cube centred at (x, y, z).
bool hasMaterialAt(const Solid& part, double x, double y, double z) {
  return !part.intersection(Solid::cube(0.2).translated(x, y, z - 0.1)).isEmpty();
}

// The tray's closed form for walls and webs `w`: the rounded outline's prism less the pockets.
struct Expected {
  double trayX, trayY, volume;
};

Expected expected(const Parameters& p, double w) {
  const BatteryTray::CellMeasures cell = BatteryTray::measures(p.cell);
  const double px = cell.footprintX.value + 2 * p.clearance.value;
  const double py = cell.footprintY.value + 2 * p.clearance.value;
  const double trayX = w + static_cast<double>(p.columns) * (px + w);
  const double trayY = w + static_cast<double>(p.rows) * (py + w);
  const double outline = Profile2D::roundedRectangle(trayX, trayY, 2 * w, Tessellation::standard).signedArea().value;
  const double pocket = cell.round ? standardCircleArea(px / 2) : px * py;
  const double depth = p.pocketDepth.value;
  return {trayX, trayY, outline * (depth + 2) - static_cast<double>(p.columns * p.rows) * pocket * depth};
}

TEST(BatteryTrayTests, IdentityAndForm) {
  EXPECT_EQ(BatteryTray::id().rawValue, "storage.batteries");
  EXPECT_EQ(BatteryTray::family(), TemplateFamily::storage);
  EXPECT_EQ(BatteryTray::level(), 4);
  EXPECT_EQ(BatteryTray::localizedName().key(), "Plateau à piles");
  EXPECT_EQ(BatteryTray::summary().key(), "Alvéoles pour AAA, AA, C, D, 9 V ou CR2032");
  EXPECT_EQ(BatteryTray::symbolName(), "battery.100");
  EXPECT_EQ(recordKeys<Parameters>(),
            (std::vector<std::string>{"cell", "columns", "rows", "pocketDepth", "clearance"}));
  EXPECT_EQ(defaults(), (Parameters{Cell::aa, 4, 2, 20, 0.5}));
  EXPECT_EQ(BatteryTray::examples().front(), defaults());
  EXPECT_EQ(BatteryTray::examples().size(), 4u);
  const ParameterSchema schema = BatteryTray::schema();
  const auto* choice = std::get_if<ParameterField::Kind::Choice>(&schema.fields[0].kind.payload());
  ASSERT_NE(choice, nullptr);
  std::vector<std::string> ids;
  std::vector<std::string> labels;
  for (const ChoiceOption& option : choice->options) {
    ids.push_back(option.id);
    labels.push_back(option.label.key());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"aaa", "aa", "c", "d", "nineVolt", "cr2032"}));
  EXPECT_EQ(labels, (std::vector<std::string>{"AAA", "AA", "C", "D", "9 V", "CR2032"}));
}

TEST(BatteryTrayTests, TheCellIsStoredAsItsCaseName) {
  const Parameters block{Cell::nineVolt, 3, 1, 20, 0.6};
  const nlohmann::json json = block;
  EXPECT_EQ(json["cell"], "nineVolt");
  EXPECT_EQ(json["columns"], 3);
  EXPECT_EQ(json.get<Parameters>(), block);
  for (const auto& [key, value] :
       {std::pair<const char*, nlohmann::json>{"cell", "9V"}, {"cell", "NineVolt"}, {"columns", 2.5}, {"rows", true}}) {
    nlohmann::json bad = json;
    bad[key] = value;
    EXPECT_THROW((void)bad.get<Parameters>(), DecodingError) << key << " " << value;
  }
}

TEST(BatteryTrayTests, TheDefaultTrayHoldsEightAAInPocketsFromTwoMillimetres) {
  const Parameters p = defaults();
  const Solid tray = BatteryTray::makeSolid(p, PrintProfile::standard());
  expectPrintableBody(tray, 0);
  // Pockets of 15.5 at a pitch of 16.7, walls and webs of 1.2: 68.0 × 34.6 × 22.
  expectBounds(tray, {-34, -17.3, 0}, {34, 17.3, 22}, 1e-9);
  const Expected e = expected(p, 1.2);
  EXPECT_NEAR(e.trayX, 68.0, 1e-12);
  EXPECT_NEAR(e.trayY, 34.6, 1e-12);
  expectVolume(tray, e.volume, 1e-9);
  // The corners are rounded by 2.4 mm.
  EXPECT_FALSE(hasMaterialAt(tray, 33.8, 17.1, 10));
  EXPECT_TRUE(hasMaterialAt(tray, 33.8, 15, 10));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 2; ++j) {
      const double x = -34 + 1.2 + 7.75 + i * 16.7;
      const double y = -17.3 + 1.2 + 7.75 + j * 16.7;
      SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
      EXPECT_TRUE(hasMaterialAt(tray, x, y, 1.8));
      EXPECT_FALSE(hasMaterialAt(tray, x, y, 2.2));
      EXPECT_FALSE(hasMaterialAt(tray, x + 7.6, y, 21.9));  // the pocket's edge
      EXPECT_TRUE(hasMaterialAt(tray, x + 8.35, y, 21.9));  // the web beyond it
    }
  }
}

TEST(BatteryTrayTests, EachCellGetsItsPockets) {
  const struct {
    Parameters parameters;
    double trayX, trayY;
  } cases[] = {
      {{Cell::aaa, 6, 2, 18, 0.4}, 1.2 + 6 * 12.5, 1.2 + 2 * 12.5},
      {{Cell::aa, 1, 1, 10, 0.5}, 17.9, 17.9},
      {{Cell::c, 2, 1, 30, 0.5}, 1.2 + 2 * 28.4, 28.4 + 1.2},
      {{Cell::d, 1, 2, 60, 1}, 1.2 + 37.4, 1.2 + 2 * 37.4},
      // Rectangular pockets: 26.5 + 1.2 by 17.5 + 1.2.
      {{Cell::nineVolt, 3, 1, 20, 0.6}, 1.2 + 3 * 28.9, 1.2 + 19.9},
      {{Cell::cr2032, 4, 1, 2.5, 0.5}, 1.2 + 4 * 22.2, 1.2 + 22.2},
  };
  for (const auto& c : cases) {
    const Parameters& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.cell)));
    const Solid tray = BatteryTray::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(tray, 0);
    const Expected e = expected(p, 1.2);
    EXPECT_NEAR(e.trayX, c.trayX, 1e-9);
    EXPECT_NEAR(e.trayY, c.trayY, 1e-9);
    expectBounds(tray, {-c.trayX / 2, -c.trayY / 2, 0}, {c.trayX / 2, c.trayY / 2, p.pocketDepth + 2}, 1e-9);
    expectVolume(tray, e.volume, 1e-9);
  }
}

TEST(BatteryTrayTests, ASinglePocketIsCentredAndTheBlockPocketHasSquareCorners) {
  const Solid single = BatteryTray::makeSolid({Cell::aa, 1, 1, 10, 0.5}, PrintProfile::standard());
  EXPECT_FALSE(hasMaterialAt(single, 0, 0, 5));
  EXPECT_FALSE(hasMaterialAt(single, 7.6, 0, 5));
  EXPECT_FALSE(hasMaterialAt(single, 0, -7.6, 5));
  EXPECT_TRUE(hasMaterialAt(single, 7.9, 0, 5));
  // A round pocket leaves its square's corner as tray; the 9 V pocket does not.
  EXPECT_TRUE(hasMaterialAt(single, 7.4, 7.4, 5));
  const Solid block = BatteryTray::makeSolid({Cell::nineVolt, 1, 1, 10, 0.5}, PrintProfile::standard());
  EXPECT_FALSE(hasMaterialAt(block, 13.6, 9.1, 5));
  EXPECT_TRUE(hasMaterialAt(block, 13.9, 9.1, 5));
  EXPECT_TRUE(hasMaterialAt(block, 13.6, 9.4, 5));
}

TEST(BatteryTrayTests, TheNozzleSetsWallsWebsAndCorners) {
  const struct { double nozzle, wall; } cases[] = {{0.6, 1.8}, {0.25, 0.75}, {0.4, 1.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nozzle);
    PrintProfile profile = PrintProfile::standard();
    profile.nozzleDiameter = c.nozzle;
    const Solid tray = BatteryTray::makeSolid(defaults(), profile);
    expectPrintableBody(tray, 0);
    const Expected e = expected(defaults(), c.wall);
    expectBounds(tray, {-e.trayX / 2, -e.trayY / 2, 0}, {e.trayX / 2, e.trayY / 2, 22}, 1e-9);
    expectVolume(tray, e.volume, 1e-9);
  }
}

TEST(BatteryTrayTests, PocketsTakeTheTemplatesOwnPlayOnly) {
  PrintProfile profile = PrintProfile::standard();
  profile.holeCompensation = 0.3;
  profile.polyholes = true;
  profile.fitClearance = 0.5;
  expectVolume(BatteryTray::makeSolid(defaults(), profile), expected(defaults(), 1.2).volume, 1e-9);
}

TEST(BatteryTrayTests, APocketDeeperThanTheBatteryWarns) {
  const std::string deep =
      "pocketDepth: Alvéoles plus profondes que la pile : elle ne dépassera pas pour la saisir. (warning)";
  const struct {
    Parameters parameters;
    Lines issues;
  } cases[] = {
      {{Cell::aa, 4, 2, 20, 0.5}, {}},         {{Cell::cr2032, 4, 1, 2.5, 0.5}, {}},
      {{Cell::cr2032, 4, 1, 3.2, 0.5}, {}},    {{Cell::cr2032, 4, 1, 3.5, 0.5}, {deep}},
      {{Cell::aaa, 6, 2, 44.5, 0.4}, {}},      {{Cell::aaa, 6, 2, 45, 0.4}, {deep}},
      {{Cell::aa, 1, 1, 51, 0.5}, {deep}},     {{Cell::c, 1, 1, 50.5, 0.5}, {deep}},
      {{Cell::nineVolt, 1, 1, 48.5, 0.5}, {}}, {{Cell::nineVolt, 1, 1, 49, 0.5}, {deep}},
      {{Cell::d, 1, 1, 60, 0.5}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << rawValue(c.parameters.cell) << " " << c.parameters.pocketDepth.value;
  }
}

class BatteryTrayChamferTests : public ::testing::TestWithParam<ChamferCase> {};

TEST_P(BatteryTrayChamferTests, TheBevelStaysUnderThePocketsAndInTheCorners) { expectBoundedChamfer(GetParam()); }

Solid trayWith(double nozzle, double edge) {
  PrintProfile profile = edgeRadius(edge);
  profile.nozzleDiameter = nozzle;
  return BatteryTray::makeSolid(defaults(), profile);
}

INSTANTIATE_TEST_SUITE_P(
    BatteryTray, BatteryTrayChamferTests,
    ::testing::Values(ChamferCase{"unbevelled", [] { return trayWith(0.4, 0); }, 0, 5, 0},
                      ChamferCase{"defaults", [] { return trayWith(0.4, 0.5); }, 0.5, 5, 0},
                      // Half the 2 mm floor under the pockets.
                      ChamferCase{"bounded by the floor", [] { return trayWith(0.4, 3); }, 1, 5, 0},
                      // Half the 1.5 mm corner radius of a 0.25 mm nozzle.
                      ChamferCase{"bounded by the corners", [] { return trayWith(0.25, 3); }, 0.75, 5, 0}),
    chamferCaseName);

TEST(BatteryTrayTests, TheDescriptionCountsTheBatteries) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(BatteryTray::shortDescription(defaults()).string(), "Plateau pour 8 piles AA");
  EXPECT_EQ(BatteryTray::shortDescription({Cell::nineVolt, 3, 1, 20, 0.6}).string(), "Plateau pour 3 piles 9 V");
  EXPECT_EQ(BatteryTray::shortDescription({Cell::cr2032, 12, 8, 2.5, 0.5}).string(), "Plateau pour 96 piles CR2032");
  // Values the form refuses are still described, without overflowing.
  const std::int64_t huge = std::int64_t{1} << 40;
  EXPECT_EQ(BatteryTray::shortDescription({Cell::aa, huge, -huge, 20, 0.5}).arguments(),
            (std::vector<std::string>{"-1208925819614629174706176", "AA"}));
}

TEST(BatteryTrayTests, CountsOutsideTheFormAreRefused) {
  const PrintProfile standard = PrintProfile::standard();
  for (const std::int64_t count : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{13}, std::int64_t{1} << 50}) {
    Parameters p = defaults();
    p.columns = count;
    EXPECT_EQ(refusalOf([&] { BatteryTray::makeSolid(p, standard); }).rfind("columns: ", 0), 0u) << count;
  }
  for (const std::int64_t count : {std::int64_t{0}, std::int64_t{9}, std::int64_t{-(std::int64_t{1} << 50)}}) {
    Parameters p = defaults();
    p.rows = count;
    EXPECT_EQ(refusalOf([&] { BatteryTray::makeSolid(p, standard); }).rfind("rows: ", 0), 0u) << count;
  }
  // The cutters' own refusals pass through.
  Parameters flat = defaults();
  flat.pocketDepth = -1;
  EXPECT_EQ(refusalOf([&] { BatteryTray::makeSolid(flat, standard); }).rfind("height: ", 0), 0u);
}

}  // namespace batteryTrayTests
}  // namespace zelto
