#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"
#include "ZeltoTemplates/Model/TemplateFamily.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

// The French instructions that tell the language model what to do, whatever the user's language.
// Template names, summaries, titles and family titles are written in the French of their keys.
// Lines are joined with single line breaks, with none at the end. Pure functions; none fails.
namespace zelto {

// Choosing a family: one line per family of `templates`, in the order the families first occur,
// then the off-catalogue recipe and, for an open object, the rule to keep its kind.
std::string familyChoiceInstructions(const std::vector<TemplateDescriptor>& templates,
                                     std::optional<TemplateFamily> currentFamily, bool currentIsRecipe);

// Choosing a template among `candidates`, in the order given. `current` is the open template's
// identifier, or "recipe" when a recipe is open.
std::string templateChoiceInstructions(const std::vector<TemplateDescriptor>& candidates,
                                       const std::optional<std::string>& current);

// The standing rules of every session that fills values or designs a part, with the wall figures
// of the printer's nozzle.
std::string systemInstructions(const PrintProfile& printProfile);

// The state of a values session: the template, new to the conversation or open, its default or
// current values in schema order, and the summary of the earlier conversation.
std::string parameterInstructions(const TemplateDescriptor& descriptor, const ParameterValues& values, bool isNew,
                                  const std::optional<std::string>& summary);

// The state of a design session for an object outside the catalogue: the rules of generated
// designs, then the open recipe or "Nouvel objet hors catalogue.", the request's hint and the
// summary of the earlier conversation.
std::string offCatalogueInstructions(const std::optional<Recipe>& openRecipe, const std::optional<std::string>& hint,
                                     const std::optional<std::string>& summary);

}  // namespace zelto
