#include "ZeltoApp/Core/GenerationError.hpp"

namespace zelto {

GenerationError GenerationError::invalidParameters(std::vector<ValidationIssue> issues) {
  return GenerationError(InvalidParameters{std::move(issues)});
}

GenerationError GenerationError::geometry(std::string text) { return GenerationError(Geometry{std::move(text)}); }

GenerationError GenerationError::recipe(RecipeError error) { return GenerationError(Recipe{std::move(error)}); }

const std::vector<ValidationIssue>* GenerationError::invalidParametersIssues() const noexcept {
  const auto* invalid = std::get_if<InvalidParameters>(&case_);
  return invalid ? &invalid->issues : nullptr;
}

const std::string* GenerationError::geometryText() const noexcept {
  const auto* geometry = std::get_if<Geometry>(&case_);
  return geometry ? &geometry->text : nullptr;
}

const RecipeError* GenerationError::recipeError() const noexcept {
  const auto* recipe = std::get_if<Recipe>(&case_);
  return recipe ? &recipe->error : nullptr;
}

const char* GenerationError::what() const noexcept {
  switch (case_.index()) {
    case 0:
      return "invalidParameters";
    case 1:
      return "geometry";
    default:
      return "recipe";
  }
}

}  // namespace zelto
