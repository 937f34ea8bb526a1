#include "ZeltoTemplates/Shapes/StructuralProfile.hpp"

#include <gtest/gtest.h>

#include "ZeltoTemplates/Support/ScopedLocale.hpp"
#include "ZeltoTemplates/Support/ShapeTestSupport.hpp"

namespace zelto {
namespace structuralProfileTests {

using namespace zelto::testing;
using Parameters = StructuralProfile::Parameters;
using Section = StructuralProfile::Section;

PrintProfile withEdgeRadius(double radius) {
  PrintProfile profile = PrintProfile::standard();
  profile.edgeRadius = radius;
  return profile;
}

double sectionArea(const Parameters& p) {
  const double w = p.width.value;
  const double h = p.height.value;
  const double t = p.thickness.value;
  switch (p.section) {
    case Section::angle:
    case Section::tee:
      return w * t + (h - t) * t;
    case Section::channel:
      return w * t + 2 * (h - t) * t;
    case Section::iBeam:
      return 2 * w * t + (h - 2 * t) * t;
    case Section::squareTube:
      break;
  }
  return w * w - (w - 2 * t) * (w - 2 * t);
}

TEST(StructuralProfileTests, FormDefaultsAreTheFirstExample) {
  EXPECT_EQ(defaultParameters<StructuralProfile>(), (Parameters{Section::angle, 20, 20, 2, 100}));
  EXPECT_EQ(StructuralProfile::examples().front(), defaultParameters<StructuralProfile>());
  const ParameterSchema schema = StructuralProfile::schema();
  const ParameterField* height = schema.field("height");
  ASSERT_NE(height, nullptr);
  for (const Section section : StructuralProfile::allSections) {
    EXPECT_EQ(height->isVisible(ParameterValues(Parameters{section, 20, 20, 2, 100}, schema)),
              section != Section::squareTube);
  }
}

TEST(StructuralProfileTests, WallsAreBoundedByTheSection) {
  const PrintProfile wideNozzle = profileWith([](PrintProfile& p) { p.nozzleDiameter = 0.6; });
  const Lines tooThick = {"thickness: Paroi trop épaisse pour la section. (blocking)"};
  const Lines thin = {"thickness: Paroi plus fine que deux lignes de buse. (warning)"};
  const struct {
    Parameters parameters;
    PrintProfile profile;
    Lines issues;
  } cases[] = {
      {{Section::channel, 30, 15, 7.5, 120}, PrintProfile::standard(), tooThick},  // L = 7.5
      {{Section::channel, 30, 15, 7.4, 120}, PrintProfile::standard(), {}},
      {{Section::channel, 10, 30, 5, 120}, PrintProfile::standard(), tooThick},  // half the width
      {{Section::iBeam, 20, 30, 6.6, 150}, PrintProfile::standard(), {}},        // 19.8 < 20
      {{Section::iBeam, 20, 30, 6.7, 150}, PrintProfile::standard(), tooThick},
      {{Section::angle, 20, 10, 10, 100}, PrintProfile::standard(), tooThick},
      {{Section::tee, 20, 10, 9.9, 100}, PrintProfile::standard(), {}},
      // A square tube's walls answer to its side alone, whatever its hidden height.
      {{Section::squareTube, 60, 20, 12, 60}, PrintProfile::standard(), {}},
      {{Section::squareTube, 60, 4, 29.9, 60}, PrintProfile::standard(), {}},
      {{Section::squareTube, 20, 100, 10, 60}, PrintProfile::standard(), tooThick},
      {{Section::angle, 20, 20, 0.8, 100}, PrintProfile::standard(), {}},
      {{Section::angle, 20, 20, 0.8, 100}, wideNozzle, thin},
      {{Section::angle, 20, 20, 25, 100}, wideNozzle, tooThick},  // not also thin
      {{Section::angle, 20, 20, std::nan(""), 100}, PrintProfile::standard(), tooThick},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(c.profile)), c.issues)
        << rawValue(c.parameters.section) << " " << c.parameters.thickness.value;
  }
}

TEST(StructuralProfileTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  const struct {
    Parameters parameters;
    std::string text;
  } cases[] = {
      {{Section::angle, 20, 20, 2, 100}, "Cornière 20 × 20 mm, 100 mm de long"},
      {{Section::channel, 30, 15, 2, 120}, "Profilé en U 30 × 15 mm, 120 mm de long"},
      {{Section::tee, 25, 25.5, 3, 80}, "Profilé en T 25 × 25,5 mm, 80 mm de long"},
      {{Section::iBeam, 20, 30, 2.4, 150}, "Poutrelle en I 20 × 30 mm, 150 mm de long"},
      {{Section::squareTube, 20, 35, 2, 60}, "Tube carré de 20 mm, 60 mm de long"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StructuralProfile::shortDescription(c.parameters).string(), c.text);
  }
}

TEST(StructuralProfileTests, BarsLieOrStandOnTheBed) {
  const struct {
    Parameters parameters;
    Vector3D max;  // the part is centred: min is (−max.x, −max.y, 0)
    int genus;
  } cases[] = {
      {{Section::angle, 20, 20, 2, 100}, {50, 10, 20}, 0},
      {{Section::channel, 30, 15, 2, 120}, {60, 15, 15}, 0},
      {{Section::tee, 25, 25, 3, 80}, {40, 12.5, 25}, 0},
      {{Section::iBeam, 20, 30, 2.4, 150}, {10, 15, 150}, 0},
      {{Section::squareTube, 20, 20, 2, 60}, {10, 10, 60}, 1},
      {{Section::squareTube, 20, 90, 2, 60}, {10, 10, 60}, 1},  // the hidden height changes nothing
  };
  for (const auto& c : cases) {
    const Parameters& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.section)));
    const Solid solid = StructuralProfile::makeSolid(p, PrintProfile::standard());
    expectPrintableBody(solid, c.genus);
    expectVolume(solid, sectionArea(p) * p.length.value, 1e-9);
    expectBounds(solid, {-c.max.x, -c.max.y, 0}, c.max, 1e-9);
  }
}

TEST(StructuralProfileTests, LaidBarsShowTheirSectionTheRightWayUp) {
  const PrintProfile profile = PrintProfile::standard();
  // The angle's upright leg runs along the edge at the lower y.
  const auto angleTop = StructuralProfile::makeSolid({Section::angle, 20, 20, 2, 100}, profile).section(15).bounds();
  ASSERT_TRUE(angleTop.has_value());
  EXPECT_NEAR(angleTop->min.y.value, -10, 1e-9);
  EXPECT_NEAR(angleTop->max.y.value, -8, 1e-9);
  // The channel opens upwards: two walls near its top.
  const Profile2D channelTop = StructuralProfile::makeSolid({Section::channel, 30, 15, 2, 120}, profile).section(10);
  EXPECT_EQ(channelTop.contours.size(), 2u);
  // The tee lies on its flange, its web rising from the middle.
  const auto web = StructuralProfile::makeSolid({Section::tee, 25, 25, 3, 80}, profile).section(20).bounds();
  ASSERT_TRUE(web.has_value());
  EXPECT_NEAR(web->min.y.value, -1.5, 1e-9);
  EXPECT_NEAR(web->max.y.value, 1.5, 1e-9);
}

TEST(StructuralProfileTests, TheBottomChamferTakesAThirdOfTheWallAtMost) {
  // Bevelling the edges of a face of perimeter P by c removes P c²/2 − K c³/3, K the sum of
  // cot(α/2) over its corners: 4 for any rectilinear face, outer corners counting 1 and inner −1.
  const struct {
    Parameters parameters;
    double edgeRadius;
    double chamfer;
    double perimeter;
    double corners;
  } cases[] = {
      {{Section::angle, 20, 20, 2, 100}, 1, 2.0 / 3, 2 * (100 + 20), 4},  // the bottom leg
      {{Section::angle, 20, 20, 6, 100}, 0.5, 0.5, 2 * (100 + 20), 4},
      {{Section::tee, 25, 25, 3, 80}, 1, 1, 2 * (80 + 25), 4},  // the flange
      {{Section::iBeam, 20, 30, 2.4, 150}, 1, 0.8, 2 * 20 + 4 * 8.8 + 2 * 30, 4},
      {{Section::squareTube, 20, 20, 2, 60}, 1, 2.0 / 3, 4 * 20 + 4 * 16, 0},
      {{Section::channel, 30, 15, 2, 120}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const Parameters& p = c.parameters;
    SCOPED_TRACE(std::string(rawValue(p.section)) + " " + std::to_string(c.edgeRadius));
    const Solid solid = StructuralProfile::makeSolid(p, withEdgeRadius(c.edgeRadius));
    expectPrintableBody(solid, p.section == Section::squareTube ? 1 : 0);
    const double cut = c.perimeter * c.chamfer * c.chamfer / 2 - c.corners * c.chamfer * c.chamfer * c.chamfer / 3;
    expectVolume(solid, sectionArea(p) * p.length.value - cut, 1e-9);
  }
}

TEST(StructuralProfileTests, AShortStandingBarCannotTakeTheChamfer) {
  // Only outside the form: the bar is shorter than a third of its wall.
  EXPECT_EQ(refusalOf([] {
              (void)StructuralProfile::makeSolid({Section::squareTube, 20, 20, 6, 1}, withEdgeRadius(2));
            }),
            "distance: dépasse la hauteur de la pièce.");
  EXPECT_EQ(refusalOf([] {
              (void)StructuralProfile::makeSolid({Section::angle, 20, 20, 20, 100}, PrintProfile::standard());
            }),
            "thickness: trop épaisse pour la section.");
  EXPECT_EQ(refusalOf([] {
              (void)StructuralProfile::makeSolid({Section::angle, 20, 20, 2, 0}, PrintProfile::standard());
            }),
            "height: doit être strictement positif (reçu 0.0 mm).");
}

}  // namespace structuralProfileTests
}  // namespace zelto
