#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoTemplates/Recipes/RecipeStep.hpp"

namespace zelto {

// A part that no template covers: a title and numbered steps. A step's number is its position in
// `steps`, from 0; the last step's result is the part.
struct Recipe {
  std::string title;
  std::vector<RecipeStep> steps;

  // Limits that keep a recipe cheap to check and to build.
  static constexpr std::size_t maximumSteps = 32;
  // Levels of nesting from the last step down to a step without inputs, which counts 1.
  static constexpr std::size_t maximumDepth = 16;
  static constexpr std::size_t maximumProfileContours = 8;
  static constexpr std::size_t maximumProfilePoints = 256;
  // Points of an "outline" step (twice as many numbers).
  static constexpr ClosedRange<std::size_t> outlinePointRange{3, 256};

  // Outline recipes: an imported outline extruded to a height or revolved about the z axis.
  //
  // The extrusion sorts the contours into shapes, packs small shapes into steps of at most 8
  // contours, splits shapes with more holes into a base and cutters, and joins the pieces with
  // unions of at most 6 inputs. Throws RecipeError (tooManySteps, with the count) when that takes
  // more than 32 steps; nothing else is checked here, the interpreter validates the rest.
  static Recipe extrusion(std::string title, const Profile2D& profile, double height);
  // One "revolve" step of the normalised profile; never fails.
  static Recipe revolution(std::string title, const Profile2D& profile, double angle);

  // An outer contour followed by the holes that lie directly in it.
  using OutlineShape = std::vector<Profile2D::Contour>;
  // The shapes of a normalised profile, in the order of their outer contours. Each hole goes to
  // the smallest outer contour that holds its first point; holes inside none, and contours
  // without area, are dropped.
  static std::vector<OutlineShape> outlineShapes(const Profile2D& profile);

  friend bool operator==(const Recipe&, const Recipe&) = default;
};

// JSON: {"title": string, "steps": [step, ...]}, both keys required.
void to_json(nlohmann::ordered_json& json, const Recipe& recipe);
void to_json(nlohmann::json& json, const Recipe& recipe);
void from_json(const nlohmann::json& json, Recipe& recipe);

}  // namespace zelto

template <>
struct std::hash<zelto::Recipe> {
  std::size_t operator()(const zelto::Recipe& recipe) const noexcept;
};
