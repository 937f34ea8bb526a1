#include "ZeltoApp/Workspace/Inspector/RecipeStepSummary.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "ZeltoTemplates/Model/LocalizedNumber.hpp"
#include "ZeltoTemplates/Recipes/RecipeOperation.hpp"

namespace zelto {

std::string stepSummary(const RecipeStep& step, std::string_view localeIdentifier) {
  std::vector<std::string> parts{std::string(rawValue(step.operation))};
  if (!step.inputs.empty()) {
    std::string inputs = "← ";
    for (std::size_t index = 0; index < step.inputs.size(); ++index) {
      if (index > 0) inputs += ", ";
      // Step numbers come from outside: the largest index still gets its successor without overflow.
      const std::int64_t input = step.inputs[index];
      inputs += input < std::numeric_limits<std::int64_t>::max()
                    ? std::to_string(input + 1)
                    : std::to_string(static_cast<std::uint64_t>(input) + 1);
    }
    parts.push_back(std::move(inputs));
  }
  const std::pair<const char*, const std::optional<double>&> measures[] = {
      {"l", step.width},     {"p", step.depth}, {"h", step.height}, {"r", step.radius}, {"ri", step.innerRadius},
      {"e", step.thickness}, {"x", step.x},     {"y", step.y},      {"z", step.z},
  };
  for (const auto& [letter, measure] : measures) {
    if (measure) parts.push_back(std::string(letter) + " " + localizedDecimalText(*measure, 2, localeIdentifier));
  }
  if (step.count) parts.push_back("× " + std::to_string(*step.count));
  if (step.text) parts.push_back("« " + *step.text + " »");
  std::string summary;
  for (const std::string& part : parts) {
    if (!summary.empty()) summary += ' ';
    summary += part;
  }
  return summary;
}

}  // namespace zelto
