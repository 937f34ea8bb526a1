// The brick bookend: form, checks, texts and the bookends it builds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoGeometry/Support/SolidChecks.hpp"
#include "ZeltoTemplates/Bricks/BrickBookend.hpp"
#include "ZeltoTemplates/Support/DimensionLines.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace brickBookendTests {

using namespace zelto::testing;
using Parameters = BrickBookend::Parameters;

double closedFormVolume(const Parameters& p) {
  const double s = BrickGrid::factor(p.scale);
  const double lx = 8 * s * static_cast<double>(p.studsX) - 0.2 * s;
  const double ly = 8 * s * static_cast<double>(p.studsY) - 0.2 * s;
  const double base = 3.2 * s;
  const double upright = 7.8 * s;
  const double studArea = standardCircleArea((4.8 * s + BrickGrid::clutchOffset(p.clutch)) / 2);
  return lx * (ly * base + upright * (p.height.value - base)) +
         static_cast<double>(p.studsX * p.studsY) * studArea * 1.7 * s;
}

TEST(BrickBookendTests, IdentityFormAndTexts) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(BrickBookend::id().rawValue, "bricks.bookend");
  EXPECT_EQ(BrickBookend::level(), 3);
  std::vector<std::string> keys;
  for (const ParameterField& field : BrickBookend::schema().fields) {
    keys.push_back(field.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"studsX", "studsY", "height", "scale", "clutch"}));
  EXPECT_EQ(recordKeys<Parameters>(), keys);
  EXPECT_EQ(defaultParameters<BrickBookend>(), (Parameters{6, 6, 150, BrickScale::x2, BrickClutch::standard}));
  EXPECT_EQ(BrickBookend::examples().front(), defaultParameters<BrickBookend>());
  EXPECT_EQ(BrickBookend::shortDescription(defaultParameters<BrickBookend>()).string(),
            "Serre-livres brique 6 × 6 à l'échelle ×2, 150 mm de haut");
  EXPECT_EQ(BrickBookend::shortDescription({4, 3, 100, BrickScale::x1, BrickClutch::standard}).string(),
            "Serre-livres brique 4 × 3, 100 mm de haut");
}

TEST(BrickBookendTests, Checks) {
  const std::string low = "height: Montant trop bas pour la base. (blocking)";
  const std::string bed = "scale: Trop grand pour le plateau de l'imprimante : réduisez l'échelle. (warning)";
  const struct {
    Parameters parameters;
    Lines lines;
  } cases[] = {
      {{6, 6, 150, BrickScale::x2, BrickClutch::standard}, {}},
      {{3, 3, 200, BrickScale::x4, BrickClutch::standard}, {}},
      {{2, 2, 60, BrickScale::x10, BrickClutch::standard}, {low}},
      {{2, 3, 64, BrickScale::x10, BrickClutch::standard}, {bed}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.lines);
  }
}

TEST(BrickBookendTests, BookendsMatchTheirClosedForm) {
  std::vector<Parameters> cases = BrickBookend::examples();
  cases.push_back({2, 16, 30, BrickScale::x1, BrickClutch::loose});
  for (const Parameters& p : cases) {
    SCOPED_TRACE(BrickBookend::shortDescription(p).string());
    const Solid solid = BrickBookend::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(solid, 0);
    expectVolume(solid, closedFormVolume(p), 1e-6);
  }
  const Solid bookend = BrickBookend::makeSolid(cases[0], PrintProfile::standard());
  EXPECT_NEAR(bookend.volume().value, 281489.3, 0.1);
  expectBounds(bookend, {-47.8, -47.8, 0}, {47.8, 47.8, 153.4}, 1e-6);
  // Above the base: the studs of five rows and the upright, 15.6 thick at the back.
  const std::vector<Profile2D::Contour> above = bookend.section(Millimeters(7)).contours;
  EXPECT_EQ(above.size(), 31u);
  const Profile2D top = bookend.section(Millimeters(148));
  ASSERT_EQ(top.contours.size(), 1u);
  EXPECT_NEAR(top.bounds()->min.y.value, 47.8 - 15.6, 1e-6);
  EXPECT_NEAR(top.signedArea().value, 95.6 * 15.6, 1e-6);
  EXPECT_EQ(refusalOf([] {
              BrickBookend::makeSolid({1, 6, 150, BrickScale::x2, BrickClutch::standard}, PrintProfile::standard());
            }),
            "studsX: doit être compris entre 2 et 16 (reçu 1).");
}

TEST(BrickBookendTests, ABookendNotAboveItsBaseIsRefused) {
  EXPECT_EQ(refusalOf([] {
              BrickBookend::makeSolid({6, 6, 3, BrickScale::x1, BrickClutch::standard}, PrintProfile::standard());
            }),
            "height: serre-livres plus bas que sa base.");
}

TEST(BrickBookendTests, Drawing) {
  const Parameters p = defaultParameters<BrickBookend>();
  EXPECT_EQ(dimensionLines(BrickBookend::dimensions(p, PrintProfile::standard())),
            (std::vector<std::string>{"studsX 95.60 1", "studsY 95.60 1", "height 150.00 1", "- 6.40 1"}));
  EXPECT_EQ(BrickBookend::sectionPlane(p, PrintProfile::standard()), Millimeters(0));
}

}  // namespace brickBookendTests
}  // namespace zelto
