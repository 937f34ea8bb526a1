#pragma once

#include <string>

#include "ZeltoTemplates/Recipes/RecipeError.hpp"

namespace zelto {

// How a recipe error is written out: the case's name and its values, as a program prints a value.
enum class RecipeErrorForm {
  // Fields as they are and geometry errors by their description: the part's error line.
  plain,
  // Fields quoted and geometry errors by case, as the assistant reads them in a correction:
  // `missingField(step: 2, field: "width")`, `geometry(step: 1, error: engineFailure(status: notManifold))`.
  structural,
};

std::string recipeErrorText(const RecipeError& error, RecipeErrorForm form);

}  // namespace zelto
