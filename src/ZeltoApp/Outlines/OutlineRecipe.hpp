#pragma once

#include <array>
#include <optional>

#include <QString>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// What both outline sheets make of a flat outline.
struct OutlineRecipe {
  OutlineRecipe() = delete;

  enum class Operation {
    extrude,  // straight up along +z to a height
    revolve,  // about the vertical axis by an angle
  };
  static constexpr std::array<Operation, 2> allOperations = {Operation::extrude, Operation::revolve};

  // A recipe formed from an outline, or the French reason why none could be.
  struct Formed {
    std::optional<Recipe> recipe;
    QString failure;
  };

  // The extrusion of `centred` to `height`, or the revolution of `onAxis` by `angle`; refuses a
  // revolution whose outline is empty or reaches left of x = 0, and an extrusion that needs more
  // steps than a recipe holds. The recipe is not built here.
  static Formed form(const QString& title, Operation operation, const Profile2D& centred, const Profile2D& onAxis,
                     double height, double angle);

  // Whether the recipe builds into a solid; the solid is discarded. Safe on any thread.
  static bool builds(const Recipe& recipe);

  // "Ce contour ne se construit pas avec ces réglages."
  static QString unbuildableText();

  // The profile moved so that the centre of its bounds is the origin; unchanged without points.
  static Profile2D centredOnOrigin(const Profile2D& profile);
};

}  // namespace zelto
