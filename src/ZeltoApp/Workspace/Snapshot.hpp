#pragma once

#include <optional>
#include <utility>
#include <variant>

#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// What one undo step of a workspace puts back: the parameter values of a template part, or the
// recipe of a recipe part (possibly none).
struct Snapshot {
  struct Values {
    ParameterValues values;
  };
  struct RecipeState {
    std::optional<Recipe> recipe;
  };

  std::variant<Values, RecipeState> content;

  static Snapshot values(ParameterValues values) { return Snapshot{Values{std::move(values)}}; }
  static Snapshot recipe(std::optional<Recipe> recipe) { return Snapshot{RecipeState{std::move(recipe)}}; }
};

}  // namespace zelto
