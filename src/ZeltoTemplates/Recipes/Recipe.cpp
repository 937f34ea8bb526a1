#include "ZeltoTemplates/Recipes/Recipe.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"

namespace zelto {

void to_json(nlohmann::ordered_json& result, const Recipe& recipe) {
  // Every step is written before `result` is touched, so a refused step leaves nothing half made.
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const RecipeStep& step : recipe.steps) {
    steps.push_back(step);
  }
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["title"] = recipe.title;
  json["steps"] = std::move(steps);
  result = std::move(json);
}

void to_json(nlohmann::json& json, const Recipe& recipe) { json = nlohmann::json(nlohmann::ordered_json(recipe)); }

void from_json(const nlohmann::json& json, Recipe& recipe) {
  const JsonReader reader(json);
  Recipe read;
  read.title = reader.decode<std::string>("title");
  read.steps = reader.decode<std::vector<RecipeStep>>("steps");
  recipe = std::move(read);
}

}  // namespace zelto

std::size_t std::hash<zelto::Recipe>::operator()(const zelto::Recipe& recipe) const noexcept {
  std::size_t seed = std::hash<std::string>{}(recipe.title);
  seed = zelto::hashCombine(seed, recipe.steps.size());
  for (const zelto::RecipeStep& step : recipe.steps) {
    seed = zelto::hashCombine(seed, std::hash<zelto::RecipeStep>{}(step));
  }
  return seed;
}
