#pragma once
// Recipe steps in failure messages as their JSON, rather than as bytes.

#include <nlohmann/json.hpp>
#include <ostream>

#include "ZeltoTemplates/Recipes/RecipeStep.hpp"

namespace zelto {

inline void PrintTo(const RecipeStep& step, std::ostream* out) {
  nlohmann::ordered_json json;
  to_json(json, step);
  *out << json.dump();
}

}  // namespace zelto
