#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zelto {

// The measures a recipe step may carry, named by their JSON keys.
enum class RecipeField {
  width,
  depth,
  height,
  radius,
  innerRadius,
  thickness,
  x,
  y,
  z,
  count,
  text,
  points,
  angle,
  profile,
};

// Every field, in the order in which a step stores and writes them.
inline constexpr std::array<RecipeField, 14> allRecipeFields{
    RecipeField::width,     RecipeField::depth,  RecipeField::height, RecipeField::radius,  RecipeField::innerRadius,
    RecipeField::thickness, RecipeField::x,      RecipeField::y,      RecipeField::z,       RecipeField::count,
    RecipeField::text,      RecipeField::points, RecipeField::angle,  RecipeField::profile,
};

// The field's JSON key: "width", "innerRadius" ...
std::string_view rawValue(RecipeField field);

// The field whose key is exactly `text`, or nothing.
std::optional<RecipeField> recipeFieldFromRawValue(std::string_view text);

}  // namespace zelto
