#pragma once

#include <variant>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// What is to be built: a catalogue template with its values, or a free-form recipe. Projects and
// documents keep their own stored forms of it, so it has no equality.
struct Design {
  struct Template {
    TemplateDescriptor descriptor;
    ParameterValues values;
  };
  struct RecipeDesign {
    Recipe recipe;
  };
  enum class Kind { Template, Recipe };

  std::variant<Template, RecipeDesign> content;

  static Design makeTemplate(TemplateDescriptor descriptor, ParameterValues values) {
    return Design{Template{std::move(descriptor), std::move(values)}};
  }
  static Design makeRecipe(Recipe recipe) { return Design{RecipeDesign{std::move(recipe)}}; }

  Kind kind() const { return std::holds_alternative<Template>(content) ? Kind::Template : Kind::Recipe; }
  const Template* templateDesign() const { return std::get_if<Template>(&content); }
  const Recipe* recipe() const {
    const auto* design = std::get_if<RecipeDesign>(&content);
    return design ? &design->recipe : nullptr;
  }
};

}  // namespace zelto
