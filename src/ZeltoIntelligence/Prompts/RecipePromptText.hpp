#pragma once

#include <string>

#include "ZeltoTemplates/Recipes/Recipe.hpp"
#include "ZeltoTemplates/Recipes/RecipeError.hpp"

// Recipes as the model reads them, in French: why one is refused, and the one open in the
// workspace, so that the model can correct or change it. Pure functions; none fails.
namespace zelto {

// "l'étape 2 a 1 entrées au lieu de 2 à 6", "la recette est vide" ...
std::string problemText(const RecipeError& error);

// "Objet en cours : recette « Support ». Étapes actuelles :" then one line per step, its number, its
// operation and its inputs and measures ("1: translate inputs=[0] x=12,5"); points, angle and
// profile are left out.
std::string promptSummary(const Recipe& recipe);

}  // namespace zelto
