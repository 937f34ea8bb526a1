#include "ZeltoIntelligence/Prompts/RecipePromptText.hpp"

#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "ZeltoIntelligence/Prompts/PromptText.hpp"

namespace zelto {

namespace {

// The limits the interpreter applies, as the texts name them.
constexpr std::size_t stepLimit = Recipe::maximumSteps;
constexpr std::size_t depthLimit = Recipe::maximumDepth;

std::string decimal(std::int64_t value) { return std::to_string(value); }

std::string stepLine(std::size_t index, const RecipeStep& step) {
  std::vector<std::string> parts;
  if (!step.inputs.empty()) {
    std::vector<std::string> inputs;
    for (const std::int64_t input : step.inputs) inputs.push_back(decimal(input));
    parts.push_back("inputs=[" + joinedText(inputs, ", ") + "]");
  }
  // Round measures before the height, as shapes are described: "radius=2,5 height=300".
  const std::pair<const char*, const std::optional<double>*> measures[] = {{"width", &step.width},
                                                                           {"depth", &step.depth},
                                                                           {"radius", &step.radius},
                                                                           {"innerRadius", &step.innerRadius},
                                                                           {"height", &step.height},
                                                                           {"thickness", &step.thickness},
                                                                           {"x", &step.x},
                                                                           {"y", &step.y},
                                                                           {"z", &step.z}};
  for (const auto& [name, value] : measures) {
    if (*value) parts.push_back(std::string(name) + "=" + promptNumber(**value));
  }
  if (step.count) parts.push_back("count=" + decimal(*step.count));
  if (step.text) parts.push_back("text=" + *step.text);
  return decimal(static_cast<std::int64_t>(index)) + ": " + std::string(rawValue(step.operation)) + " " +
         joinedText(parts, " ");
}

}  // namespace

std::string problemText(const RecipeError& error) {
  return std::visit(
      [](const auto& value) -> std::string {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, RecipeError::TooManySteps>) {
          return decimal(value.count) + " étapes, " + decimal(stepLimit) + " au plus";
        } else if constexpr (std::is_same_v<Value, RecipeError::TooDeep>) {
          return decimal(value.depth) + " niveaux d'imbrication, " + decimal(depthLimit) + " au plus";
        } else if constexpr (std::is_same_v<Value, RecipeError::InvalidInput>) {
          return "l'étape " + decimal(value.step) + " cite l'étape " + decimal(value.input) + ", qui ne la précède pas";
        } else if constexpr (std::is_same_v<Value, RecipeError::InputReused>) {
          return "l'étape " + decimal(value.input) + " est utilisée plusieurs fois";
        } else if constexpr (std::is_same_v<Value, RecipeError::UnusedStep>) {
          return "l'étape " + decimal(value.step) + " n'est utilisée par aucune autre";
        } else if constexpr (std::is_same_v<Value, RecipeError::WrongInputCount>) {
          return "l'étape " + decimal(value.step) + " a " + std::to_string(value.actual) + " entrées au lieu de " +
                 std::to_string(value.expected.lowerBound) + " à " + std::to_string(value.expected.upperBound);
        } else if constexpr (std::is_same_v<Value, RecipeError::MissingField>) {
          return "il manque " + value.field + " à l'étape " + decimal(value.step);
        } else if constexpr (std::is_same_v<Value, RecipeError::OutOfRange>) {
          return value.field + " hors plage à l'étape " + decimal(value.step);
        } else if constexpr (std::is_same_v<Value, RecipeError::Geometry>) {
          return "l'étape " + decimal(value.step) + " ne peut pas être construite (" + value.error.description() + ")";
        } else {
          return "la recette est vide";
        }
      },
      error.errorCase());
}

std::string promptSummary(const Recipe& recipe) {
  std::vector<std::string> lines{"Objet en cours : recette « " + recipe.title + " ». Étapes actuelles :"};
  for (std::size_t index = 0; index < recipe.steps.size(); ++index)
    lines.push_back(stepLine(index, recipe.steps[index]));
  return joinedText(lines, "\n");
}

}  // namespace zelto
