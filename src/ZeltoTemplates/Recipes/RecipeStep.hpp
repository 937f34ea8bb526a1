#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Recipes/RecipeOperation.hpp"

namespace zelto {

// One step of a recipe: an operation, the numbers of the earlier steps whose results it takes and
// its measures (millimetres and degrees as plain numbers). A measure is absent unless set, and an
// absent measure differs from every present one, 0 included. Build it with designated
// initialisers in field order: RecipeStep{.operation = RecipeOperation::box, .width = 40, ...}.
struct RecipeStep {
  RecipeOperation operation = RecipeOperation::box;
  std::vector<std::int64_t> inputs{};
  std::optional<double> width{};
  std::optional<double> depth{};
  std::optional<double> height{};
  std::optional<double> radius{};
  std::optional<double> innerRadius{};
  std::optional<double> thickness{};
  std::optional<double> x{};
  std::optional<double> y{};
  std::optional<double> z{};
  std::optional<std::int64_t> count{};
  std::optional<std::string> text{};
  std::optional<std::vector<double>> points{};  // x0, y0, x1, y1 ...
  std::optional<double> angle{};
  std::optional<Profile2D> profile{};

  friend bool operator==(const RecipeStep&, const RecipeStep&) = default;
};

// JSON: "operation" and "inputs" always, then each present measure under its field name, in field
// order (the ordered form keeps that order; the plain form sorts keys as every document does).
// Reading requires "operation"; missing "inputs" are none, and a missing or null measure is
// absent; "count" and the inputs must be integers; other keys are ignored.
void to_json(nlohmann::ordered_json& json, const RecipeStep& step);
// The keys a step is written and read with, in field order.
inline constexpr std::array<std::string_view, 16> recipeStepKeys{
    "operation", "inputs", "width", "depth", "height", "radius", "innerRadius", "thickness",
    "x",         "y",      "z",     "count", "text",   "points", "angle",       "profile"};
void to_json(nlohmann::json& json, const RecipeStep& step);
void from_json(const nlohmann::json& json, RecipeStep& step);

}  // namespace zelto

template <>
struct std::hash<zelto::RecipeStep> {
  std::size_t operator()(const zelto::RecipeStep& step) const noexcept;
};
