#include "ZeltoApp/Outlines/OutlineRecipe.hpp"

#include <exception>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto {

OutlineRecipe::Formed OutlineRecipe::form(const QString& title, Operation operation, const Profile2D& centred,
                                          const Profile2D& onAxis, double height, double angle) {
  if (operation == Operation::revolve) {
    const std::optional<Profile2D::Bounds> bounds = onAxis.bounds();
    if (!bounds || bounds->min.x < Millimeters::zero) {
      return {std::nullopt,
              appText("Le contour passe de l’autre côté de l’axe de révolution (x = 0 dans le fichier).")};
    }
    return {Recipe::revolution(title.toStdString(), onAxis, angle), {}};
  }
  try {
    return {Recipe::extrusion(title.toStdString(), centred, height), {}};
  } catch (const RecipeError&) {
    return {std::nullopt, appText("Ce contour compte trop de trous pour une seule pièce.")};
  }
}

bool OutlineRecipe::builds(const Recipe& recipe) {
  try {
    RecipeInterpreter::verify(recipe);
    return true;
  } catch (const std::exception&) {
    // RecipeError, the geometry's own errors on the way, or memory running out for so detailed an
    // outline: either way it does not make a solid.
    return false;
  }
}

QString OutlineRecipe::unbuildableText() { return appText("Ce contour ne se construit pas avec ces réglages."); }

Profile2D OutlineRecipe::centredOnOrigin(const Profile2D& profile) {
  const std::optional<Profile2D::Bounds> bounds = profile.bounds();
  if (!bounds) return profile;
  return profile.translated(-(bounds->min.x + bounds->max.x) / 2, -(bounds->min.y + bounds->max.y) / 2);
}

}  // namespace zelto
