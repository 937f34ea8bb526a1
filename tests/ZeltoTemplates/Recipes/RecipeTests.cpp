#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/EncodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {
namespace recipeTests {

using Op = RecipeOperation;

RecipeStep decodeStep(const std::string& text) { return JsonReader(nlohmann::json::parse(text)).decode<RecipeStep>(); }

Recipe decodeRecipe(const std::string& text) { return JsonReader(nlohmann::json::parse(text)).decode<Recipe>(); }

// Decodes `text` as a recipe and returns the error it must fail with.
DecodingError recipeFailure(const std::string& text) {
  try {
    decodeRecipe(text);
  } catch (const DecodingError& error) {
    return error;
  }
  ADD_FAILURE() << "decoded: " << text;
  return DecodingError::dataCorrupted("", "");
}

Recipe plateWithHole() {
  return Recipe{"Plaque percée",
                {
                    RecipeStep{.operation = Op::box, .width = 40, .depth = 20, .height = 5},
                    RecipeStep{.operation = Op::hole, .inputs = {0}, .radius = 3, .x = 10},
                }};
}

// A step with every field set, and a profile with an outline and a hole.
RecipeStep everyField() {
  const Profile2D profile(std::vector<Profile2D::Contour>{
      {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
      {{2, 2}, {2, 4}, {4, 4}, {4, 2}},
  });
  return RecipeStep{.operation = Op::engrave,
                    .inputs = {3},
                    .width = 1.5,
                    .depth = 2.5,
                    .height = 3,
                    .radius = 0.25,
                    .innerRadius = 0.125,
                    .thickness = 0.6,
                    .x = -1,
                    .y = 0,
                    .z = 1e-3,
                    .count = 4,
                    .text = "Épices « fortes »",
                    .points = std::vector<double>{0, 0, 5, 0, 0, 5},
                    .angle = 270,
                    .profile = profile};
}

TEST(RecipeStep, MinimalStepWritesOnlyOperationAndInputs) {
  const RecipeStep step{.operation = Op::sphere};
  EXPECT_EQ(nlohmann::ordered_json(step).dump(), R"({"operation":"sphere","inputs":[]})");
  EXPECT_EQ(nlohmann::json(step).size(), 2u);
}

TEST(RecipeStep, WritesPresentFieldsInFieldOrder) {
  std::vector<std::string> keys;
  const nlohmann::ordered_json json = everyField();
  for (const auto& item : json.items()) {
    keys.push_back(item.key());
  }
  const std::vector<std::string> expected{"operation",   "inputs",    "width", "depth",  "height", "radius",
                                          "innerRadius", "thickness", "x",     "y",      "z",      "count",
                                          "text",        "points",    "angle", "profile"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(keys, std::vector<std::string>(recipeStepKeys.begin(), recipeStepKeys.end()));

  const RecipeStep hole = plateWithHole().steps[1];
  EXPECT_EQ(nlohmann::ordered_json(hole).dump(), R"({"operation":"hole","inputs":[0],"radius":3.0,"x":10.0})");
}

TEST(RecipeStep, ReadsThePlateWithAHole) {
  const Recipe recipe = decodeRecipe(R"({"title":"Plaque percée","steps":[
      {"operation":"box","inputs":[],"width":40,"depth":20,"height":5},
      {"operation":"hole","inputs":[0],"radius":3,"x":10}]})");
  EXPECT_EQ(recipe, plateWithHole());
  EXPECT_FALSE(recipe.steps[1].y.has_value());
}

TEST(RecipeStep, MissingOrNullMeasuresAreAbsentAndExtraKeysIgnored) {
  const RecipeStep step =
      decodeStep(R"({"operation":"translate","inputs":[0],"x":null,"y":2,"colour":"red","z":null})");
  EXPECT_EQ(step, (RecipeStep{.operation = Op::translate, .inputs = {0}, .y = 2}));
}

TEST(RecipeStep, CountAndInputsMustBeIntegers) {
  EXPECT_EQ(decodeStep(R"({"operation":"linearPattern","inputs":[0],"count":3})").count, 3);
  for (const char* text : {
           R"({"operation":"linearPattern","inputs":[0],"count":2.5})",
           R"({"operation":"linearPattern","inputs":[0],"count":"3"})",
           R"({"operation":"linearPattern","inputs":[0],"count":true})",
           R"({"operation":"union","inputs":[0,1.5]})",
           R"({"operation":"union","inputs":[0,false]})",
           R"({"operation":"union","inputs":0})",
       }) {
    EXPECT_THROW(decodeStep(text), DecodingError) << text;
  }
}

TEST(RecipeStep, MeasuresMustBeNumbers) {
  for (const char* text : {
           R"({"operation":"box","inputs":[],"width":"40"})",
           R"({"operation":"box","inputs":[],"height":true})",
           R"({"operation":"outline","inputs":[],"points":[0,"1"]})",
           R"({"operation":"engrave","inputs":[0],"text":12})",
           R"({"operation":"extrude","inputs":[],"profile":{"outline":[]}})",
       }) {
    EXPECT_THROW(decodeStep(text), DecodingError) << text;
  }
}

TEST(Recipe, OperationIsRequiredAndAbsentInputsAreNone) {
  EXPECT_EQ(decodeStep(R"({"operation":"box","width":1,"depth":1,"height":1})"),
            (RecipeStep{.operation = Op::box, .inputs = {}, .width = 1, .depth = 1, .height = 1}));
  DecodingError nullInputs =
      recipeFailure(R"({"title":"t","steps":[{"operation":"box","inputs":null,"width":1,"depth":1,"height":1}]})");
  EXPECT_EQ(nullInputs.kind(), DecodingError::Kind::valueNotFound);
  EXPECT_EQ(nullInputs.codingPath(), "steps[0].inputs");

  DecodingError noOperation = recipeFailure(R"({"title":"t","steps":[{"inputs":[]}]})");
  EXPECT_EQ(noOperation.kind(), DecodingError::Kind::keyNotFound);
}

TEST(Recipe, AnUnknownOperationFailsTheWholeRecipe) {
  DecodingError error = recipeFailure(
      R"({"title":"t","steps":[{"operation":"box","inputs":[],"width":1,"depth":1,"height":1},
                               {"operation":"Translate","inputs":[0]}]})");
  EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(error.codingPath(), "steps[1].operation");
}

TEST(Recipe, TitleAndStepsAreRequired) {
  EXPECT_EQ(recipeFailure(R"({"steps":[]})").kind(), DecodingError::Kind::keyNotFound);
  EXPECT_EQ(recipeFailure(R"({"title":"t"})").kind(), DecodingError::Kind::keyNotFound);
  EXPECT_THROW(decodeRecipe(R"({"title":"t","steps":{}})"), DecodingError);
  EXPECT_THROW(decodeRecipe(R"(["t",[]])"), DecodingError);
  EXPECT_EQ(decodeRecipe(R"({"title":"","steps":[]})"), (Recipe{"", {}}));
}

TEST(Recipe, WritesTitleThenSteps) {
  EXPECT_EQ(
      nlohmann::ordered_json(Recipe{"Cube", {RecipeStep{.operation = Op::box, .width = 1, .depth = 1, .height = 1}}})
          .dump(),
      R"({"title":"Cube","steps":[{"operation":"box","inputs":[],"width":1.0,"depth":1.0,"height":1.0}]})");
}

TEST(Recipe, RoundTripsThroughJsonText) {
  const Recipe recipe{"Étiquette",
                      {
                          RecipeStep{.operation = Op::extrude, .height = 4, .profile = everyField().profile},
                          RecipeStep{.operation = Op::outline, .height = 2, .points = everyField().points},
                          RecipeStep{.operation = Op::union_, .inputs = {1, 0}},
                          everyField(),
                      }};
  const std::string ordered = nlohmann::ordered_json(recipe).dump();
  EXPECT_EQ(decodeRecipe(ordered), recipe);
  const std::string sorted = nlohmann::json(recipe).dump();
  EXPECT_EQ(decodeRecipe(sorted), recipe);
  EXPECT_EQ(nlohmann::json::parse(ordered), nlohmann::json::parse(sorted));
}

TEST(Recipe, NonFiniteMeasuresAreNotWritten) {
  RecipeStep step{.operation = Op::cylinder, .height = 1, .radius = std::numeric_limits<double>::quiet_NaN()};
  EXPECT_THROW((void)nlohmann::ordered_json(step), EncodingError);
  step.radius = 1;
  step.points = std::vector<double>{0, std::numeric_limits<double>::infinity()};
  EXPECT_THROW((void)nlohmann::json(Recipe{"t", {step}}), EncodingError);
}

TEST(Recipe, EqualityAndHashingTellAbsentFromZero) {
  RecipeStep withoutX{.operation = Op::translate, .inputs = {0}};
  RecipeStep withZeroX = withoutX;
  withZeroX.x = 0.0;
  EXPECT_NE(withoutX, withZeroX);

  RecipeStep withNegativeZeroX = withoutX;
  withNegativeZeroX.x = -0.0;
  EXPECT_EQ(withZeroX, withNegativeZeroX);
  EXPECT_EQ(std::hash<RecipeStep>{}(withZeroX), std::hash<RecipeStep>{}(withNegativeZeroX));

  std::unordered_set<Recipe> recipes{plateWithHole(), plateWithHole(), Recipe{"t", {withoutX}},
                                     Recipe{"t", {withZeroX}}};
  EXPECT_EQ(recipes.size(), 3u);
}

TEST(Recipe, StepOrderAndInputOrderMatter) {
  Recipe swapped = plateWithHole();
  std::swap(swapped.steps[0], swapped.steps[1]);
  EXPECT_NE(swapped, plateWithHole());
  EXPECT_NE((RecipeStep{.operation = Op::union_, .inputs = {0, 1}}),
            (RecipeStep{.operation = Op::union_, .inputs = {1, 0}}));
}

}  // namespace recipeTests
}  // namespace zelto
