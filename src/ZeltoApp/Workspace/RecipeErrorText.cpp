#include "ZeltoApp/Workspace/RecipeErrorText.hpp"

#include <type_traits>
#include <variant>

#include "ZeltoGeometry/GeometryError.hpp"

namespace zelto {

namespace recipeErrorTextDetail {

// A text value as the structural form writes it: in double quotes, inner quotes escaped.
std::string quoted(const std::string& text) {
  std::string result = "\"";
  for (const char character : text) {
    if (character == '"' || character == '\\') result += '\\';
    result += character;
  }
  return result + "\"";
}

std::string geometryStructure(const GeometryError& error) {
  switch (error.kind()) {
    case GeometryError::Case::invalidParameter:
      return "invalidParameter(name: " + quoted(error.name()) + ", reason: " + quoted(error.reason()) + ")";
    case GeometryError::Case::engineFailure:
      return "engineFailure(status: " +
             std::string(error.status() ? engineStatusName(*error.status()) : std::string_view("unknown")) + ")";
    case GeometryError::Case::engineException:
      break;
  }
  return "engineException";
}

}  // namespace recipeErrorTextDetail

std::string recipeErrorText(const RecipeError& error, RecipeErrorForm form) {
  using namespace recipeErrorTextDetail;
  const bool structural = form == RecipeErrorForm::structural;
  const auto field = [&](const std::string& text) { return structural ? quoted(text) : text; };
  const auto number = [](auto value) { return std::to_string(value); };
  return std::visit(
      [&](const auto& reason) -> std::string {
        using Reason = std::decay_t<decltype(reason)>;
        if constexpr (std::is_same_v<Reason, RecipeError::TooManySteps>) {
          return "tooManySteps(count: " + number(reason.count) + ")";
        } else if constexpr (std::is_same_v<Reason, RecipeError::TooDeep>) {
          return "tooDeep(depth: " + number(reason.depth) + ")";
        } else if constexpr (std::is_same_v<Reason, RecipeError::InvalidInput>) {
          return "invalidInput(step: " + number(reason.step) + ", input: " + number(reason.input) + ")";
        } else if constexpr (std::is_same_v<Reason, RecipeError::InputReused>) {
          return "inputReused(input: " + number(reason.input) + ")";
        } else if constexpr (std::is_same_v<Reason, RecipeError::UnusedStep>) {
          return "unusedStep(step: " + number(reason.step) + ")";
        } else if constexpr (std::is_same_v<Reason, RecipeError::WrongInputCount>) {
          return "wrongInputCount(step: " + number(reason.step) + ", expected: " + number(reason.expected.lowerBound) +
                 "..." + number(reason.expected.upperBound) + ", actual: " + number(reason.actual) + ")";
        } else if constexpr (std::is_same_v<Reason, RecipeError::MissingField>) {
          return "missingField(step: " + number(reason.step) + ", field: " + field(reason.field) + ")";
        } else if constexpr (std::is_same_v<Reason, RecipeError::OutOfRange>) {
          return "outOfRange(step: " + number(reason.step) + ", field: " + field(reason.field) + ")";
        } else if constexpr (std::is_same_v<Reason, RecipeError::Geometry>) {
          return "geometry(step: " + number(reason.step) +
                 ", error: " + (structural ? geometryStructure(reason.error) : reason.error.description()) + ")";
        } else {
          return "empty";
        }
      },
      error.errorCase());
}

}  // namespace zelto
