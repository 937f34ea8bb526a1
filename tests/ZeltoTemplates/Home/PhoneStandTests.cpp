// The phone stand: checks, side profile with and without the triangle under the back rest, cable
// slot, bevel, drawing and text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ZeltoTemplates/Home/PhoneStand.hpp"
#include "ZeltoTemplates/Support/BottomChamferCheck.hpp"
#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace phoneStandTests {

using namespace zelto::testing;
using Stand = PhoneStand::Parameters;

const Stand standard{70, 65, 90, 12, 8, 4, true, 12};

Stand withoutSlot(Stand stand) {
  stand.slot = false;
  return stand;
}

// The side profile's area from its pieces: the base, the lip, the trapezoid of back rest and
// strut above the base, less the open triangle under the back rest when it is tall enough.
double profileArea(const Stand& p) {
  const double t = p.thickness.value;
  const double L = p.lipHeight.value;
  const double H = p.height.value;
  const double a = p.angle.value * std::numbers::pi / 180;
  const double y1 = t;
  const double y2 = t + p.phoneThickness.value + 1;
  const double yf = y2 + (H - t) / std::tan(a);
  const double y3 = yf + t / std::sin(a);
  double area = y3 * t + y1 * L + (H - t) * ((y3 - y2) + (y3 - yf)) / 2;
  const double triangleHeight = H - t - t * std::tan(a);
  if (triangleHeight >= 2) {
    area -= (y3 - t - (y2 + t / std::sin(a))) * triangleHeight / 2;
  }
  return area;
}

TEST(PhoneStandTests, TheFormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<PhoneStand>(), standard);
  EXPECT_EQ(PhoneStand::examples().front(), standard);
}

TEST(PhoneStandTests, AWideSlotIsBlockedAndThinWallsWarned) {
  const std::string wideSlot = "slotWidth: Fente trop large pour la largeur du support. (blocking)";
  const std::string thin = "thickness: Parois plus fines que trois lignes de buse : support fragile. (warning)";
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.8; });  // 2.4 for three
  const struct {
    Stand parameters;
    const PrintProfile& profile;
    Lines issues;
  } cases[] = {
      {{40, 65, 90, 12, 8, 4, true, 20.5}, PrintProfile::standard(), {wideSlot}},
      {{40, 65, 90, 12, 8, 4, true, 20}, PrintProfile::standard(), {}},
      {{40, 65, 90, 12, 8, 4, false, 20.5}, PrintProfile::standard(), {}},
      {{70, 65, 90, 12, 8, 2, true, 12}, wideNozzle, {thin}},
      {{70, 65, 90, 12, 8, 2.5, true, 12}, wideNozzle, {}},
      {{40, 65, 90, 12, 8, 2, true, 20.5}, wideNozzle, {wideSlot, thin}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << c.parameters.width.value << " " << c.parameters.thickness.value;
  }
}

TEST(PhoneStandTests, TheDefaultProfileHasItsDesignedMeasures) {
  const PhoneStand::Parameters::Measures m = standard.measures();
  EXPECT_NEAR(m.grooveFront, 4, 1e-12);
  EXPECT_NEAR(m.grooveBack, 17, 1e-12);
  EXPECT_NEAR(m.restTop, 57.102, 5e-4);
  EXPECT_NEAR(m.depth, 61.516, 5e-4);
  EXPECT_NEAR(profileArea(standard), 984.47, 5e-3);
}

TEST(PhoneStandTests, TheProfileIsExtrudedAcrossTheWidthAndTheSlotOpensLipAndFloor) {
  const struct {
    Stand parameters;
    int genus;
  } cases[] = {
      {withoutSlot(standard), 1},
      {standard, 1},
      {{120, 70, 140, 14, 12, 5, false, 12}, 1},
      {{50, 60, 60, 10, 6, 3, true, 10}, 1},
      // The triangle would be 32 − 8·tan 80° high: the profile stays filled.
      {{70, 80, 40, 12, 8, 8, false, 12}, 0},
  };
  for (const auto& c : cases) {
    const Stand& p = c.parameters;
    SCOPED_TRACE(p.width.value);
    const Solid stand = build<PhoneStand>(p, PrintProfile::standard());
    expectPrintableBody(stand, c.genus);
    double volume = profileArea(p) * p.width.value;
    if (p.slot) {
      // Through the base from the front to 1 mm short of the back rest, and through the lip.
      const double t = p.thickness.value;
      volume -= p.slotWidth.value * ((p.phoneThickness.value + 1 + t - 1) * t + t * p.lipHeight.value);
    }
    expectVolume(stand, volume, 1e-9);
    const double halfDepth = p.measures().depth / 2;
    expectBounds(stand, {-p.width.value / 2, -halfDepth, 0}, {p.width.value / 2, halfDepth, p.height.value}, 1e-9);
  }
  EXPECT_NEAR(build<PhoneStand>(withoutSlot(standard), PrintProfile::standard()).volume().value, 68912.9, 0.05);
  EXPECT_NEAR(build<PhoneStand>(standard, PrintProfile::standard()).volume().value, 67760.9, 0.05);
}

TEST(PhoneStandTests, TheBevelStaysWithinTheBase) {
  const ChamferCase cases[] = {
      {"edge radius kept", [] { return build<PhoneStand>(standard, edgeRadius(1)); }, 1, 2, 1},
      {"a third of the thickness", [] { return build<PhoneStand>(standard, edgeRadius(3, true)); }, 4.0 / 3, 2, 1},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectBoundedChamfer(c);
  }
}

TEST(PhoneStandTests, TheDrawingMeasuresGrooveLipAndHeightInFullMaterial) {
  EXPECT_EQ(PhoneStand::sectionPlane(withoutSlot(standard), PrintProfile::standard()), Millimeters(0));
  EXPECT_EQ(PhoneStand::sectionPlane(standard, PrintProfile::standard()), Millimeters(-20.5));
  const auto dimensions = PhoneStand::dimensions(standard, PrintProfile::standard());
  ASSERT_EQ(dimensions.size(), 3u);
  const double values[] = {13, 8, 90};
  const char* keys[] = {"phoneThickness", "lipHeight", "height"};
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_NEAR(dimensions[i].value().value, values[i], 1e-9);
    EXPECT_EQ(dimensions[i].parameter, keys[i]);
    EXPECT_EQ(dimensions[i].from.x.value, -20.5);
  }
  EXPECT_NEAR(dimensions[2].from.y.value, 30.758, 5e-4);
}

TEST(PhoneStandTests, TheDescriptionNamesWidthAndWholeDegrees) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(PhoneStand::shortDescription(standard).string(), "Support de téléphone de 70 mm à 65°");
  EXPECT_EQ(PhoneStand::shortDescription({72.5, 67.4, 90, 12, 8, 4, true, 12}).string(),
            "Support de téléphone de 72,5 mm à 67°");
}

}  // namespace phoneStandTests
}  // namespace zelto
