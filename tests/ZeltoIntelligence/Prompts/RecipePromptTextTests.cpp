#include "ZeltoIntelligence/Prompts/RecipePromptText.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zelto {
namespace recipePromptTextTests {

TEST(RecipePromptTextTests, EveryRefusalHasItsSentence) {
  const struct {
    RecipeError error;
    const char* text;
  } cases[] = {
      {RecipeError::tooManySteps(40), "40 étapes, 32 au plus"},
      {RecipeError::tooDeep(17), "17 niveaux d'imbrication, 16 au plus"},
      {RecipeError::invalidInput(3, 5), "l'étape 3 cite l'étape 5, qui ne la précède pas"},
      {RecipeError::inputReused(1), "l'étape 1 est utilisée plusieurs fois"},
      {RecipeError::unusedStep(4), "l'étape 4 n'est utilisée par aucune autre"},
      {RecipeError::wrongInputCount(2, {2, 6}, 1), "l'étape 2 a 1 entrées au lieu de 2 à 6"},
      {RecipeError::missingField(0, "radius"), "il manque radius à l'étape 0"},
      {RecipeError::outOfRange(6, "count"), "count hors plage à l'étape 6"},
      {RecipeError::geometry(5, GeometryError::invalidParameter("width", "trop fin.")),
       "l'étape 5 ne peut pas être construite (Paramètre « width » invalide : trop fin.)"},
      {RecipeError::empty(), "la recette est vide"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    EXPECT_EQ(problemText(testCase.error), testCase.text);
  }
}

TEST(RecipePromptTextTests, SummaryOfAnOpenRecipe) {
  const Recipe recipe{
      "Support « mural »",
      {RecipeStep{.operation = RecipeOperation::box, .width = 40, .depth = 12.5, .height = 0.127},
       RecipeStep{.operation = RecipeOperation::cylinder, .height = 300, .radius = 2.5},
       RecipeStep{.operation = RecipeOperation::translate, .inputs = {1}, .x = 20},
       RecipeStep{.operation = RecipeOperation::difference, .inputs = {0, 2}},
       RecipeStep{.operation = RecipeOperation::circularPattern, .inputs = {3}, .count = 4},
       RecipeStep{.operation = RecipeOperation::tube, .height = 8, .radius = 6, .innerRadius = 4, .z = -1.5},
       RecipeStep{.operation = RecipeOperation::outline, .points = {{0, 0, 1, 0, 0, 1}}},
       RecipeStep{.operation = RecipeOperation::union_, .inputs = {5, 6}},
       RecipeStep{.operation = RecipeOperation::engrave, .inputs = {7}, .height = 6, .text = "A B"}}};
  EXPECT_EQ(promptSummary(recipe),
            "Objet en cours : recette « Support « mural » ». Étapes actuelles :\n"
            "0: box width=40 depth=12,5 height=0,13\n"
            "1: cylinder radius=2,5 height=300\n"
            "2: translate inputs=[1] x=20\n"
            "3: difference inputs=[0, 2]\n"
            "4: circularPattern inputs=[3] count=4\n"
            "5: tube radius=6 innerRadius=4 height=8 z=-1,5\n"
            "6: outline \n"
            "7: union inputs=[5, 6]\n"
            "8: engrave inputs=[7] height=6 text=A B");
}

}  // namespace recipePromptTextTests
}  // namespace zelto
