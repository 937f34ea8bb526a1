#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoTemplates/Recipes/RecipeField.hpp"

namespace zelto {

// What one recipe step does: make a primitive or a solid from an outline (no inputs), combine
// solids (two to six inputs), or transform or work one solid (one input).
enum class RecipeOperation {
  box,
  cylinder,
  sphere,
  cone,
  tube,
  hexPrism,
  outline,
  extrude,
  revolve,
  union_,
  difference,
  intersection,
  translate,
  rotate,
  hole,
  chamfer,
  fillet,
  shell,
  linearPattern,
  circularPattern,
  engrave,
};

// Every operation, in declaration order.
inline constexpr std::array<RecipeOperation, 21> allRecipeOperations{
    RecipeOperation::box,           RecipeOperation::cylinder,
    RecipeOperation::sphere,        RecipeOperation::cone,
    RecipeOperation::tube,          RecipeOperation::hexPrism,
    RecipeOperation::outline,       RecipeOperation::extrude,
    RecipeOperation::revolve,       RecipeOperation::union_,
    RecipeOperation::difference,    RecipeOperation::intersection,
    RecipeOperation::translate,     RecipeOperation::rotate,
    RecipeOperation::hole,          RecipeOperation::chamfer,
    RecipeOperation::fillet,        RecipeOperation::shell,
    RecipeOperation::linearPattern, RecipeOperation::circularPattern,
    RecipeOperation::engrave,
};

// The operation's name in recipes: "box", "hexPrism", "union" ...
std::string_view rawValue(RecipeOperation operation);

// The operation named exactly `text` (case-sensitive), or nothing.
std::optional<RecipeOperation> recipeOperationFromRawValue(std::string_view text);

// How many inputs the operation takes.
ClosedRange<std::size_t> inputArity(RecipeOperation operation);

// The fields the operation cannot do without, in the order they are looked for.
std::span<const RecipeField> requiredFields(RecipeOperation operation);

// JSON: the name as a string; any other string fails to decode.
void to_json(nlohmann::json& json, RecipeOperation operation);
void to_json(nlohmann::ordered_json& json, RecipeOperation operation);
void from_json(const nlohmann::json& json, RecipeOperation& operation);

}  // namespace zelto
