#pragma once

#include <string>
#include <string_view>

#include "ZeltoTemplates/Recipes/RecipeStep.hpp"

namespace zelto {

// One line that tells what a recipe step does, in the recipe's own terms: the operation's name,
// "← 1, 2" for the steps it takes (numbered from 1), each measure present as a letter and its
// number in millimetres or degrees whatever the display unit (l width, p depth, h height,
// r radius, ri inner radius, e thickness, then x, y, z; up to two fraction digits written for
// `localeIdentifier`, empty for the current locale), "× n" for a count and the text in « ».
std::string stepSummary(const RecipeStep& step, std::string_view localeIdentifier = {});

}  // namespace zelto
