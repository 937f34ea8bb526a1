#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"
#include "ZeltoTemplates/Recipes/RecipeStep.hpp"

namespace zelto {

// Checks recipes and runs them into solids. Recipes come from users, outside clients and language
// models, so everything here treats them as untrusted: every failure is one RecipeError, and the
// bounds below keep a recipe that passes validation from exhausting time or memory.
class RecipeInterpreter {
 public:
  RecipeInterpreter() = delete;

  // Structural checks only (no solid is made), in a fixed order; the first failure is thrown.
  static void validate(const Recipe& recipe);
  // Validates, runs every step and returns the last step's solid.
  static Solid build(const Recipe& recipe);
  // Exactly what build does, without keeping the solid.
  static void verify(const Recipe& recipe);

  // Patterns of patterns multiply: the product of the counts of the pattern steps on any path
  // from a source step to the last step stays within this many copies (a full 50 × 50 grid).
  static constexpr std::int64_t maximumPatternCopies = 2500;
  // A text of 32 characters may still carry any number of combining marks; this bounds the work
  // of shaping it. Four scalars per character leaves room for accents, flags and keycaps.
  static constexpr std::size_t maximumTextScalars = 128;
  // The most triangles a step may produce, and the most it may be handed (its inputs together, or
  // a pattern's input times its count). The largest single steps within the field limits, a
  // revolution of 8 contours of 256 points 300 mm off the axis, stay below it.
  static constexpr std::int64_t maximumStepTriangles = 2'000'000;

  // The field checks of step number `number`: required fields, then the range of every present
  // field, then the tube's radii. Throws missingField or outOfRange.
  static void checkFields(const RecipeStep& step, std::int64_t number);
  static bool isValidProfile(const Profile2D& profile);
  // The text rule of engraving: well-formed UTF-8, not empty, at most 32 characters (extended
  // grapheme clusters) and maximumTextScalars scalars, no character that starts a new line.
  static bool isValidText(std::string_view text);

 private:
  // The shared body of build and verify.
  static Solid run(const Recipe& recipe);
  // 1 for a step without inputs, otherwise 1 plus the deepest input. Needs steps whose inputs
  // name earlier steps, as validation has checked by then.
  static std::int64_t depth(std::size_t step, const Recipe& recipe);
  // The step's one geometry operation on its input solids. Needs a validated step and its inputs.
  // Throws GeometryError.
  static Solid evaluate(const RecipeStep& step, const std::vector<Solid>& inputs);
};

}  // namespace zelto
