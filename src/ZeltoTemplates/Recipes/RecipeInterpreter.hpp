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
  // Corefinement is what costs: about 20 µs per triangle on one core, so a Boolean whose operands
  // touch one another is handed at most this many triangles, a few seconds of work. Operands that
  // lie apart are only put side by side and count towards maximumStepTriangles alone.
  static constexpr std::int64_t maximumCorefinedTriangles = 250'000;
  // Pattern copies that overlap cut each other up, and the pieces are cut again by the next copies,
  // so the work grows much faster than the pairs: cylinders of radius 5 at 3 mm steps take about
  // 1 s as a row of four (6 overlapping pairs of 208 triangles), 7 s as a row of five (9 pairs)
  // and 11 s as a row of ten. The triangles of all overlapping pairs of copies stay within this.
  static constexpr std::int64_t maximumOverlappingTriangles = 1'500;

  // The field checks of step number `number`: required fields, then the range of every present
  // field, then the tube's radii. Throws missingField or outOfRange.
  static void checkFields(const RecipeStep& step, std::int64_t number);
  static bool isValidProfile(const Profile2D& profile);
  // The text rule of engraving: well-formed UTF-8, not empty, at most 32 characters (extended
  // grapheme clusters) and maximumTextScalars scalars, no character that starts a new line.
  static bool isValidText(std::string_view text);

 private:
  // Refuses a validated recipe whose estimated work exceeds a budget above, before any solid is
  // made: GeometryError invalidParameter for the first step at fault, named after the field that
  // makes it large.
  static void checkWork(const Recipe& recipe);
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
