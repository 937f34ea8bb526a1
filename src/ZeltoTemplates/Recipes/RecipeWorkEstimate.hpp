#pragma once

#include <array>
#include <vector>

#include "ZeltoTemplates/Recipes/RecipeStep.hpp"

namespace zelto {

// What a recipe step will cost, told from its fields and its inputs' estimates before any solid is
// made. Counts are doubles: products of counts from outside must not overflow.
struct RecipeWorkEstimate {
  // Triangles of the step's result, about as many as the kernel makes or more.
  double triangles = 0.0;
  // Triangles that go through corefinement: the operands of a Boolean that touch one another, a
  // pattern's copies when neighbours touch, a feature's part and tool.
  double corefined = 0.0;
  // For a pattern, the triangles of every pair of copies whose interiors overlap, counted once per
  // pair: overlapping copies cut each other up, and the pieces cut the next copies again.
  double overlapping = 0.0;
  // Where the result lies (a box that holds it).
  std::array<double, 3> low{};
  std::array<double, 3> high{};

  // The estimate of a validated step from those of its inputs, in the order the step names them.
  static RecipeWorkEstimate of(const RecipeStep& step, const std::vector<RecipeWorkEstimate>& inputs);
};

}  // namespace zelto
