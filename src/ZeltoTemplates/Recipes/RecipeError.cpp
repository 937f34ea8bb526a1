#include "ZeltoTemplates/Recipes/RecipeError.hpp"

#include <array>
#include <type_traits>

#include "ZeltoFoundation/Hashing.hpp"

namespace zelto {

RecipeError RecipeError::tooManySteps(std::int64_t count) { return RecipeError(TooManySteps{count}); }

RecipeError RecipeError::tooDeep(std::int64_t depth) { return RecipeError(TooDeep{depth}); }

RecipeError RecipeError::invalidInput(std::int64_t step, std::int64_t input) {
  return RecipeError(InvalidInput{step, input});
}

RecipeError RecipeError::inputReused(std::int64_t input) { return RecipeError(InputReused{input}); }

RecipeError RecipeError::unusedStep(std::int64_t step) { return RecipeError(UnusedStep{step}); }

RecipeError RecipeError::wrongInputCount(std::int64_t step, ClosedRange<std::size_t> expected, std::size_t actual) {
  return RecipeError(WrongInputCount{step, expected, actual});
}

RecipeError RecipeError::missingField(std::int64_t step, std::string field) {
  return RecipeError(MissingField{step, std::move(field)});
}

RecipeError RecipeError::outOfRange(std::int64_t step, std::string field) {
  return RecipeError(OutOfRange{step, std::move(field)});
}

RecipeError RecipeError::geometry(std::int64_t step, GeometryError error) {
  return RecipeError(Geometry{step, std::move(error)});
}

RecipeError RecipeError::empty() { return RecipeError(Empty{}); }

const char* RecipeError::what() const noexcept {
  static constexpr std::array<const char*, std::variant_size_v<Case>> names{
      "RecipeError.tooManySteps", "RecipeError.tooDeep",         "RecipeError.invalidInput", "RecipeError.inputReused",
      "RecipeError.unusedStep",   "RecipeError.wrongInputCount", "RecipeError.missingField", "RecipeError.outOfRange",
      "RecipeError.geometry",     "RecipeError.empty",
  };
  return names[case_.index()];
}

std::size_t hashValue(const RecipeError& error) {
  std::size_t seed = std::hash<std::size_t>{}(error.errorCase().index());
  const auto hashInt = [](std::int64_t value) { return std::hash<std::int64_t>{}(value); };
  std::visit(
      [&](const auto& payload) {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, RecipeError::TooManySteps>) {
          seed = hashCombine(seed, hashInt(payload.count));
        } else if constexpr (std::is_same_v<Payload, RecipeError::TooDeep>) {
          seed = hashCombine(seed, hashInt(payload.depth));
        } else if constexpr (std::is_same_v<Payload, RecipeError::InvalidInput>) {
          seed = hashCombine(hashCombine(seed, hashInt(payload.step)), hashInt(payload.input));
        } else if constexpr (std::is_same_v<Payload, RecipeError::InputReused>) {
          seed = hashCombine(seed, hashInt(payload.input));
        } else if constexpr (std::is_same_v<Payload, RecipeError::UnusedStep>) {
          seed = hashCombine(seed, hashInt(payload.step));
        } else if constexpr (std::is_same_v<Payload, RecipeError::WrongInputCount>) {
          seed = hashCombine(seed, hashInt(payload.step));
          seed = hashCombine(seed, std::hash<std::size_t>{}(payload.expected.lowerBound));
          seed = hashCombine(seed, std::hash<std::size_t>{}(payload.expected.upperBound));
          seed = hashCombine(seed, std::hash<std::size_t>{}(payload.actual));
        } else if constexpr (std::is_same_v<Payload, RecipeError::MissingField> ||
                             std::is_same_v<Payload, RecipeError::OutOfRange>) {
          seed = hashCombine(hashCombine(seed, hashInt(payload.step)), std::hash<std::string>{}(payload.field));
        } else if constexpr (std::is_same_v<Payload, RecipeError::Geometry>) {
          seed = hashCombine(hashCombine(seed, hashInt(payload.step)), std::hash<GeometryError>{}(payload.error));
        }
      },
      error.errorCase());
  return seed;
}

}  // namespace zelto
