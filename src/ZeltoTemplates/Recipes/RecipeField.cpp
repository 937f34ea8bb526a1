#include "ZeltoTemplates/Recipes/RecipeField.hpp"

#include <cstddef>

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, allRecipeFields.size()> keys{
    "width", "depth", "height", "radius", "innerRadius", "thickness", "x",
    "y",     "z",     "count",  "text",   "points",      "angle",     "profile",
};

}  // namespace

std::string_view rawValue(RecipeField field) { return keys.at(static_cast<std::size_t>(field)); }

std::optional<RecipeField> recipeFieldFromRawValue(std::string_view text) {
  return caseFromRawValue(allRecipeFields, text);
}

}  // namespace zelto
