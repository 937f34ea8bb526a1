#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZeltoFoundation/Json/DecodingError.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoTemplates/Recipes/RecipeOperation.hpp"

namespace zelto {
namespace recipeOperationTests {

using Op = RecipeOperation;
using F = RecipeField;

TEST(RecipeOperation, ListsTheTwentyOneOperationsByName) {
  const std::vector<std::string> expected{
      "box",     "cylinder", "sphere", "cone",       "tube",          "hexPrism",        "outline",
      "extrude", "revolve",  "union",  "difference", "intersection",  "translate",       "rotate",
      "hole",    "chamfer",  "fillet", "shell",      "linearPattern", "circularPattern", "engrave",
  };
  std::vector<std::string> names;
  for (Op operation : allRecipeOperations) {
    names.emplace_back(rawValue(operation));
    EXPECT_EQ(recipeOperationFromRawValue(rawValue(operation)), operation);
    EXPECT_EQ(nlohmann::json(operation).get<Op>(), operation);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(nlohmann::json(Op::union_).dump(), "\"union\"");
}

TEST(RecipeOperation, NamesMustMatchExactly) {
  for (const char* text : {"Box", "UNION", "hexprism", "linear_pattern", " box", ""}) {
    EXPECT_EQ(recipeOperationFromRawValue(text), std::nullopt) << text;
    try {
      JsonReader(nlohmann::json(text)).decode<Op>();
      ADD_FAILURE() << text << " decoded";
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << text;
    }
  }
}

TEST(RecipeOperation, InputArityBySortOfOperation) {
  for (Op operation : allRecipeOperations) {
    const auto arity = inputArity(operation);
    const auto index = static_cast<std::size_t>(operation);
    if (index <= static_cast<std::size_t>(Op::revolve)) {
      EXPECT_EQ(arity, (ClosedRange<std::size_t>{0, 0})) << rawValue(operation);
    } else if (index <= static_cast<std::size_t>(Op::intersection)) {
      EXPECT_EQ(arity, (ClosedRange<std::size_t>{2, 6})) << rawValue(operation);
    } else {
      EXPECT_EQ(arity, (ClosedRange<std::size_t>{1, 1})) << rawValue(operation);
    }
  }
  EXPECT_TRUE(inputArity(Op::difference).contains(6));
  EXPECT_FALSE(inputArity(Op::difference).contains(7));
  EXPECT_FALSE(inputArity(Op::engrave).contains(0));
}

TEST(RecipeOperation, RequiredFieldsInLookUpOrder) {
  struct Case {
    Op operation;
    std::vector<F> fields;
  };
  const Case cases[] = {
      {Op::box, {F::width, F::depth, F::height}},
      {Op::cylinder, {F::radius, F::height}},
      {Op::sphere, {F::radius}},
      {Op::cone, {F::radius, F::height}},
      {Op::tube, {F::radius, F::innerRadius, F::height}},
      {Op::hexPrism, {F::width, F::height}},
      {Op::outline, {F::points, F::height}},
      {Op::extrude, {F::profile, F::height}},
      {Op::revolve, {F::profile, F::angle}},
      {Op::union_, {}},
      {Op::difference, {}},
      {Op::intersection, {}},
      {Op::translate, {}},
      {Op::rotate, {}},
      {Op::hole, {F::radius}},
      {Op::chamfer, {F::radius}},
      {Op::fillet, {F::radius}},
      {Op::shell, {F::thickness}},
      {Op::linearPattern, {F::count}},
      {Op::circularPattern, {F::count}},
      {Op::engrave, {F::text, F::height}},
  };
  ASSERT_EQ(std::size(cases), allRecipeOperations.size());
  for (const Case& c : cases) {
    const auto fields = requiredFields(c.operation);
    EXPECT_EQ(std::vector<F>(fields.begin(), fields.end()), c.fields) << rawValue(c.operation);
  }
}

TEST(RecipeField, NamedByTheirJsonKeys) {
  std::vector<std::string> names;
  for (F field : allRecipeFields) {
    names.emplace_back(rawValue(field));
    EXPECT_EQ(recipeFieldFromRawValue(rawValue(field)), field);
  }
  const std::vector<std::string> expected{"width", "depth", "height", "radius", "innerRadius", "thickness", "x",
                                          "y",     "z",     "count",  "text",   "points",      "angle",     "profile"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(recipeFieldFromRawValue("Width"), std::nullopt);
}

}  // namespace recipeOperationTests
}  // namespace zelto
