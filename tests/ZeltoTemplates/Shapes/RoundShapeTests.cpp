// The cylinder, the cone and the frustum: forms, checks, texts and dimensions.

#include <gtest/gtest.h>

#include "ZeltoTemplates/Model/ScopedLocale.hpp"
#include "ZeltoTemplates/Shapes/ShapeTestSupport.hpp"
#include "ZeltoTemplates/Shapes/ConeShape.hpp"
#include "ZeltoTemplates/Shapes/CylinderShape.hpp"
#include "ZeltoTemplates/Shapes/FrustumShape.hpp"

namespace zelto {
namespace {

using namespace zelto::testing;

TEST(RoundShapeTests, FormDefaultsAreTheFirstExamples) {
  EXPECT_EQ(defaultParameters<CylinderShape>(), (CylinderShape::Parameters{30, 20}));
  EXPECT_EQ(defaultParameters<ConeShape>(), (ConeShape::Parameters{30, 30}));
  EXPECT_EQ(defaultParameters<FrustumShape>(), (FrustumShape::Parameters{40, 20, 30}));
  EXPECT_EQ(CylinderShape::examples().front(), defaultParameters<CylinderShape>());
  EXPECT_EQ(ConeShape::examples().front(), defaultParameters<ConeShape>());
  EXPECT_EQ(FrustumShape::examples().front(), defaultParameters<FrustumShape>());
}

TEST(RoundShapeTests, OnlyAFlareBeyond45DegreesIsReported) {
  const Lines overhang = {"topDiameter: Évasement de plus de 45° : la paroi surplombe. (warning)"};
  const struct {
    FrustumShape::Parameters parameters;
    Lines issues;
  } cases[] = {
      {{20, 50, 10}, overhang},  // 10 < 15
      {{20, 40, 10}, {}},        // exactly 45°
      {{20, 40, 9.99}, overhang},
      {{80, 30, 1}, {}},         // narrowing, however steep
      {{30, 30, 1}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(issueLines(c.parameters.validationIssues(PrintProfile::standard())), c.issues)
        << c.parameters.topDiameter.value << " " << c.parameters.height.value;
  }
  EXPECT_TRUE(CylinderShape::Parameters({1, 0.5}).validationIssues(PrintProfile::standard()).empty());
  EXPECT_TRUE(ConeShape::Parameters({300, 1}).validationIssues(PrintProfile::standard()).empty());
}

TEST(RoundShapeTests, TextsInTheCurrentLocale) {
  const ScopedLocale french("fr_FR");
  EXPECT_EQ(CylinderShape::shortDescription({30, 20}).string(), "Cylindre Ø 30 × 20 mm");
  EXPECT_EQ(CylinderShape::shortDescription({12.5, 0.5}).string(), "Cylindre Ø 12,5 × 0,5 mm");
  EXPECT_EQ(ConeShape::shortDescription({30, 30}).string(), "Cône Ø 30 × 30 mm");
  EXPECT_EQ(FrustumShape::shortDescription({40, 20.5, 30}).string(), "Tronc de cône Ø 40 / 20,5 × 30 mm");
  const ScopedLocale english("en_US");
  EXPECT_EQ(ConeShape::shortDescription({2.5, 30}).string(), "Cône Ø 2.5 × 30 mm");
}

TEST(RoundShapeTests, TheFrustumDimensionsItsSmallerFace) {
  using Axis = FunctionalDimension::Axis;
  using View = FunctionalDimension::View;
  const auto diameter = [](double d, double z, const char* key) {
    return FunctionalDimension(Vector3D{-d / 2, 0, z}, Vector3D{d / 2, 0, z}, Axis::x, {View::front}, 1, false, key,
                               false, false, false, FunctionalDimension::Symbol::diameter, std::nullopt);
  };
  const PrintProfile& profile = PrintProfile::standard();
  EXPECT_EQ(FrustumShape::dimensions({40, 20, 30}, profile), (std::vector{diameter(20, 30, "topDiameter")}));
  EXPECT_EQ(FrustumShape::dimensions({20, 50, 10}, profile), (std::vector{diameter(20, 0, "bottomDiameter")}));
  EXPECT_TRUE(FrustumShape::dimensions({30, 30, 10}, profile).empty());
  EXPECT_TRUE(CylinderShape::dimensions(CylinderShape::Parameters{30, 20}, profile).empty());
  EXPECT_TRUE(ConeShape::dimensions(ConeShape::Parameters{30, 20}, profile).empty());
  EXPECT_EQ(FrustumShape::sectionPlane(FrustumShape::Parameters{40, 20, 30}, profile), std::nullopt);
}

}  // namespace
}  // namespace zelto
