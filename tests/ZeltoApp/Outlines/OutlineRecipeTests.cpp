#include "ZeltoApp/Outlines/OutlineRecipe.hpp"

#include <gtest/gtest.h>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto::outlineRecipeTests {

using Operation = OutlineRecipe::Operation;

// Profile coordinates are sums of a few decimal values.
constexpr double lengthTolerance = 1e-9;

Profile2D rectangle(double x0, double y0, double x1, double y1) {
  return Profile2D(Profile2D::Contour{{Millimeters(x0), Millimeters(y0)},
                                      {Millimeters(x1), Millimeters(y0)},
                                      {Millimeters(x1), Millimeters(y1)},
                                      {Millimeters(x0), Millimeters(y1)}});
}

TEST(OutlineRecipeTests, CentringMovesTheBoundsOntoTheOriginAndLeavesAnEmptyProfile) {
  const Profile2D::Bounds bounds = *OutlineRecipe::centredOnOrigin(rectangle(10, -4, 30, 2)).bounds();
  EXPECT_NEAR(bounds.min.x.value, -10, lengthTolerance);
  EXPECT_NEAR(bounds.max.x.value, 10, lengthTolerance);
  EXPECT_NEAR(bounds.min.y.value, -3, lengthTolerance);
  EXPECT_NEAR(bounds.max.y.value, 3, lengthTolerance);
  EXPECT_EQ(OutlineRecipe::centredOnOrigin(Profile2D()), Profile2D());
}

TEST(OutlineRecipeTests, TheOperationDecidesTheRecipeAndItsRefusals) {
  const Profile2D onAxis = rectangle(0, 0, 10, 20);
  const OutlineRecipe::Formed extrusion =
      OutlineRecipe::form("bloc", Operation::extrude, OutlineRecipe::centredOnOrigin(onAxis), onAxis, 7, 360);
  ASSERT_TRUE(extrusion.recipe);
  EXPECT_TRUE(extrusion.failure.isEmpty());
  EXPECT_EQ(extrusion.recipe->title, "bloc");
  const Solid block = RecipeInterpreter::build(*extrusion.recipe);
  EXPECT_NEAR(block.volume().value, 10 * 20 * 7, 1e-6);
  EXPECT_TRUE(OutlineRecipe::builds(*extrusion.recipe));

  const OutlineRecipe::Formed revolution = OutlineRecipe::form("bague", Operation::revolve, onAxis, onAxis, 7, 90);
  ASSERT_TRUE(revolution.recipe);
  ASSERT_EQ(revolution.recipe->steps.size(), 1u);
  EXPECT_EQ(revolution.recipe->steps.front().operation, RecipeOperation::revolve);
  EXPECT_EQ(revolution.recipe->steps.front().angle, 90);

  const QString acrossTheAxis =
      QString::fromUtf8("Le contour passe de l’autre côté de l’axe de révolution (x = 0 dans le fichier).");
  for (const Profile2D& refused : {rectangle(-1, 0, 10, 20), Profile2D()}) {
    const OutlineRecipe::Formed formed = OutlineRecipe::form("bague", Operation::revolve, refused, refused, 7, 90);
    EXPECT_FALSE(formed.recipe);
    EXPECT_EQ(formed.failure, acrossTheAxis);
  }
}

TEST(OutlineRecipeTests, ARecipeThatDoesNotBuildIsToldApartFromOneThatDoes) {
  Recipe broken{"vide", {RecipeStep{.operation = RecipeOperation::box, .width = 10, .depth = 10}}};
  EXPECT_FALSE(OutlineRecipe::builds(broken));
  EXPECT_FALSE(OutlineRecipe::builds(Recipe{"vide", {}}));
  EXPECT_EQ(OutlineRecipe::unbuildableText(), QString::fromUtf8("Ce contour ne se construit pas avec ces réglages."));
}

}  // namespace zelto::outlineRecipeTests
