#include "ZeltoTemplates/Shapes/ProfileRevolution.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace profileRevolutionTests {

using namespace zelto::testing;
using Parameters = ProfileRevolution::Parameters;
using Profile = ProfileRevolution::Profile;
using Axis = FunctionalDimension::Axis;
using View = FunctionalDimension::View;
constexpr double pi = std::numbers::pi;

TEST(ProfileRevolutionTests, FormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<ProfileRevolution>(), (Parameters{Profile::rectangle, 20, 5, 10, 180}));
  EXPECT_EQ(ProfileRevolution::examples().front(), defaultParameters<ProfileRevolution>());
  // The form shows the section first, then where it turns.
  std::vector<std::string> keys;
  for (const ParameterField& field : ProfileRevolution::schema().fields) {
    keys.push_back(field.key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"profile", "sectionWidth", "sectionHeight", "axisDistance", "angle"}));
  const ParameterSchema schema = ProfileRevolution::schema();
  const ParameterField* height = schema.field("sectionHeight");
  ASSERT_NE(height, nullptr);
  for (const Profile profile : ProfileRevolution::allProfiles) {
    EXPECT_EQ(height->isVisible(ParameterValues(Parameters{profile, 20, 5, 10, 180}, schema)),
              profile != Profile::circle);
  }
}

TEST(ProfileRevolutionTests, AHalfRoundNeedsHalfItsWidthInHeight) {
  const Lines tooLow = {"sectionHeight: Section demi-ronde moins haute que sa demi-largeur. (blocking)"};
  const struct {
    Parameters parameters;
    Lines issues;
  } cases[] = {
      {{Profile::halfRound, 30, 8, 3.9, 90}, tooLow},
      {{Profile::halfRound, 30, 8, 4, 90}, {}},
      {{Profile::rectangle, 30, 8, 1, 90}, {}},
      {{Profile::circle, 30, 8, 1, 90}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << rawValue(c.parameters.profile) << " " << c.parameters.sectionHeight.value;
  }
}

TEST(ProfileRevolutionTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  const struct {
    Parameters parameters;
    std::string text;
  } cases[] = {
      {{Profile::rectangle, 20, 5, 10, 360}, "Révolution complète Ø 50 mm"},
      {{Profile::rectangle, 20, 5, 10, 359.6}, "Arc de 360° Ø 50 mm"},
      {{Profile::rectangle, 20, 5, 10, 180}, "Arc de 180° Ø 50 mm"},
      {{Profile::circle, 15, 6, 6, 360}, "Révolution complète Ø 42 mm"},
      {{Profile::halfRound, 30, 8, 6, 90.4}, "Arc de 90° Ø 76 mm"},
      {{Profile::rectangle, 0.25, 5, 10, 120}, "Arc de 120° Ø 10,5 mm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileRevolution::shortDescription(c.parameters).string(), c.text);
  }
}

TEST(ProfileRevolutionTests, TheSectionWidthIsDimensionedOnTop) {
  const auto widthAt = [](double a, double w, double z) {
    return std::vector{FunctionalDimension(Vector3D{a, 0, z}, Vector3D{a + w, 0, z}, Axis::x, {View::top}, 1, false,
                                           "sectionWidth", false, false, false, std::nullopt, std::nullopt)};
  };
  const PrintProfile profile = PrintProfile::standard();
  EXPECT_EQ(ProfileRevolution::dimensions({Profile::rectangle, 20, 5, 10, 180}, profile), widthAt(20, 5, 10));
  EXPECT_EQ(ProfileRevolution::dimensions({Profile::halfRound, 30, 8, 6, 90}, profile), widthAt(30, 8, 6));
  EXPECT_EQ(ProfileRevolution::dimensions({Profile::circle, 15, 6, 50, 360}, profile), widthAt(15, 6, 6));
  EXPECT_EQ(ProfileRevolution::sectionPlane({Profile::circle, 15, 6, 50, 360}, profile), std::nullopt);
}

TEST(ProfileRevolutionTests, VolumesFollowPappus) {
  // Section area A and centroid distance x̄: V = A x̄ θ, within the tessellation of the turn.
  const auto halfDisc = [](double r) { return 16 * 0.5 * r * r * std::sin(pi / 16); };
  const struct {
    Parameters parameters;
    double area;
    double centroid;
    Vector3D min;
    Vector3D max;
    double tolerance = 2e-3;  // relative: the chords of the turn
  } cases[] = {
      {{Profile::rectangle, 20, 5, 10, 180}, 50, 22.5, {-25, 0, 0}, {25, 25, 10}},
      // Flanks 2 mm high under the arc, a quarter ring with flat ends at 0° and 90°.
      {{Profile::halfRound, 30, 8, 6, 90}, 8 * 2 + halfDisc(4), 34, {0, 0, 0}, {38, 38, 6}},
      // Exactly half as high as wide: the arc alone, standing on its chord.
      {{Profile::halfRound, 30, 8, 4, 90}, halfDisc(4), 34, {0, 0, 0}, {38, 38, 4}},
      // A torus touching the bed; the hidden section height plays no part.
      {{Profile::circle, 15, 6, 50, 360}, polygonArea(40, 3), 18, {-21, -21, 0}, {21, 21, 6}},
      // Touching the axis: no hole, and no pinch where the section meets the axis. A turn of radius
      // 6 has fewer, longer chords.
      {{Profile::circle, 0, 6, 50, 360}, polygonArea(40, 3), 3, {-6, -6, 0}, {6, 6, 6}, 3e-3},
      // From the axis: a sector of a disc.
      {{Profile::rectangle, 0, 40, 5, 120}, 200, 20, {-20, 0, 0}, {40, 40, 5}},
  };
  for (const auto& c : cases) {
    const Parameters& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.profile)) + " " + std::to_string(p.angle.value));
    const Solid solid = ProfileRevolution::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(solid, p.angle.value >= 360 && p.axisDistance.value > 0 ? 1 : 0);
    expectVolume(solid, c.area * c.centroid * p.angle.value * pi / 180, c.tolerance);
    expectBounds(solid, c.min, c.max, 1e-3 * c.max.x.value);
  }
}

TEST(ProfileRevolutionTests, NoPrinterSettingChangesThePart) {
  PrintProfile unusual = PrintProfile::standard();
  unusual.edgeRadius = 3;
  unusual.nozzleDiameter = 1;
  const Parameters ring{Profile::halfRound, 30, 8, 6, 90};
  EXPECT_EQ(issueLines(ring.validationIssues(unusual)), issueLines(ring.validationIssues(PrintProfile::standard())));
  const Mesh a = ProfileRevolution::makeSolid(ring, PrintProfile::standard()).toMesh();
  const Mesh b = ProfileRevolution::makeSolid(ring, unusual).toMesh();
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.triangles, b.triangles);
}

TEST(ProfileRevolutionTests, TheRevolutionRefusesValuesOutsideTheForm) {
  const PrintProfile profile = PrintProfile::standard();
  EXPECT_EQ(refusalOf([&] {
              (void)ProfileRevolution::makeSolid({Profile::rectangle, 20, 5, 10, 0}, profile);
            }),
            "angle: doit être compris entre 0 (exclu) et 360°.");
  EXPECT_EQ(refusalOf([&] {
              (void)ProfileRevolution::makeSolid({Profile::rectangle, 20, 5, 10, 361}, profile);
            }),
            "angle: doit être compris entre 0 (exclu) et 360°.");
  EXPECT_EQ(refusalOf([&] {
              (void)ProfileRevolution::makeSolid({Profile::circle, -1, 5, 10, 90}, profile);
            }),
            "profile: le profil doit rester du côté x ≥ 0 de l'axe.");
}

}  // namespace profileRevolutionTests
}  // namespace zelto
