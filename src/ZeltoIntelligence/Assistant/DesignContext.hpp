#pragma once

#include <optional>

#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/TemplateID.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// What the workspace shows when the user asks: the open template with its values, or the open
// free-form part, and the active printer profile.
struct DesignContext {
  std::optional<TemplateID> templateID;
  std::optional<ParameterValues> values;
  std::optional<Recipe> recipe;
  PrintProfile printProfile;
};

}  // namespace zelto
