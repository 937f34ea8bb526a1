#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ZeltoApp/Workspace/Inspector/RecipeStepSummary.hpp"

namespace zelto::recipeStepSummaryTests {

TEST(RecipeStepSummaryTests, EachPartOfAStepHasItsWord) {
  struct Case {
    RecipeStep step;
    const char* summary;
  };
  const Case cases[] = {
      {RecipeStep{.operation = RecipeOperation::union_, .inputs = {0, 1}}, "union ← 1, 2"},
      {RecipeStep{.operation = RecipeOperation::box, .width = 20, .depth = 30, .height = 10}, "box l 20 p 30 h 10"},
      {RecipeStep{.operation = RecipeOperation::cylinder, .radius = 2.345}, "cylinder r 2,34"},
      {RecipeStep{.operation = RecipeOperation::cylinder, .radius = 2.355}, "cylinder r 2,36"},
      {RecipeStep{.operation = RecipeOperation::sphere}, "sphere"},
      {RecipeStep{.operation = RecipeOperation::linearPattern, .inputs = {2}, .x = 12.5, .count = 4},
       "linearPattern ← 3 x 12,5 × 4"},
      {RecipeStep{.operation = RecipeOperation::engrave, .inputs = {0}, .text = "AB"}, "engrave ← 1 « AB »"},
      {RecipeStep{.operation = RecipeOperation::tube,
                  .height = 1000,
                  .radius = 5,
                  .innerRadius = 4,
                  .thickness = 0.001,
                  .x = -1,
                  .y = 0,
                  .z = 2},
       "tube h 1\u202f000 r 5 ri 4 e 0 x -1 y 0 z 2"},
      {RecipeStep{.operation = RecipeOperation::union_, .inputs = {std::numeric_limits<std::int64_t>::max()}},
       "union ← 9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stepSummary(c.step, "fr_FR"), c.summary);
  }
}

TEST(RecipeStepSummaryTests, NumbersFollowTheLocaleButNeverTheDisplayUnit) {
  const RecipeStep step{.operation = RecipeOperation::box, .width = 25.4, .depth = 1.5, .height = 2};
  EXPECT_EQ(stepSummary(step, "en_US"), "box l 25.4 p 1.5 h 2");
  EXPECT_EQ(stepSummary(step, "fr_FR"), "box l 25,4 p 1,5 h 2");
}

}  // namespace zelto::recipeStepSummaryTests
