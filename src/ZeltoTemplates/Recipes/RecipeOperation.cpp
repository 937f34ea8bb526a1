#include "ZeltoTemplates/Recipes/RecipeOperation.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

namespace {

using F = RecipeField;

constexpr std::array<F, 3> boxFields{F::width, F::depth, F::height};
constexpr std::array<F, 2> radiusHeight{F::radius, F::height};
constexpr std::array<F, 1> radiusOnly{F::radius};
constexpr std::array<F, 3> tubeFields{F::radius, F::innerRadius, F::height};
constexpr std::array<F, 2> hexPrismFields{F::width, F::height};
constexpr std::array<F, 2> outlineFields{F::points, F::height};
constexpr std::array<F, 2> extrudeFields{F::profile, F::height};
constexpr std::array<F, 2> revolveFields{F::profile, F::angle};
constexpr std::array<F, 1> thicknessOnly{F::thickness};
constexpr std::array<F, 1> countOnly{F::count};
constexpr std::array<F, 2> engraveFields{F::text, F::height};

struct OperationRow {
  std::string_view name;
  ClosedRange<std::size_t> arity;
  std::span<const F> requiredFields;
};

constexpr ClosedRange<std::size_t> source{0, 0};
constexpr ClosedRange<std::size_t> combination{2, 6};
constexpr ClosedRange<std::size_t> single{1, 1};

// In the order of the enumeration.
constexpr std::array<OperationRow, allRecipeOperations.size()> rows{{
    {"box", source, boxFields},
    {"cylinder", source, radiusHeight},
    {"sphere", source, radiusOnly},
    {"cone", source, radiusHeight},
    {"tube", source, tubeFields},
    {"hexPrism", source, hexPrismFields},
    {"outline", source, outlineFields},
    {"extrude", source, extrudeFields},
    {"revolve", source, revolveFields},
    {"union", combination, {}},
    {"difference", combination, {}},
    {"intersection", combination, {}},
    {"translate", single, {}},
    {"rotate", single, {}},
    {"hole", single, radiusOnly},
    {"chamfer", single, radiusOnly},
    {"fillet", single, radiusOnly},
    {"shell", single, thicknessOnly},
    {"linearPattern", single, countOnly},
    {"circularPattern", single, countOnly},
    {"engrave", single, engraveFields},
}};

const OperationRow& rowOf(RecipeOperation operation) { return rows.at(static_cast<std::size_t>(operation)); }

}  // namespace

std::string_view rawValue(RecipeOperation operation) { return rowOf(operation).name; }

std::optional<RecipeOperation> recipeOperationFromRawValue(std::string_view text) {
  return caseFromRawValue(allRecipeOperations, text);
}

ClosedRange<std::size_t> inputArity(RecipeOperation operation) { return rowOf(operation).arity; }

std::span<const RecipeField> requiredFields(RecipeOperation operation) { return rowOf(operation).requiredFields; }

void to_json(nlohmann::json& json, RecipeOperation operation) { json = rawValue(operation); }

void to_json(nlohmann::ordered_json& json, RecipeOperation operation) { json = rawValue(operation); }

void from_json(const nlohmann::json& json, RecipeOperation& operation) {
  operation = decodeRawValue(JsonReader(json), allRecipeOperations, "RecipeOperation");
}

}  // namespace zelto
