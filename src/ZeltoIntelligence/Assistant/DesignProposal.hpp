#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "ZeltoIntelligence/Assistant/ParameterChange.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"
#include "ZeltoTemplates/Model/TemplateID.hpp"
#include "ZeltoTemplates/Recipes/Recipe.hpp"

namespace zelto {

// What the assistant proposes to build: a catalogue template with its complete values and the
// parameters it sets (in the schema's order), or a recipe for an object outside the catalogue.
class DesignProposal {
 public:
  struct Template {
    TemplateID templateID;
    ParameterValues values;
    std::vector<ParameterChange> changes;
    friend bool operator==(const Template&, const Template&) = default;
  };
  using Payload = std::variant<Template, Recipe>;

  static DesignProposal templated(TemplateID templateID, ParameterValues values, std::vector<ParameterChange> changes);
  static DesignProposal recipe(Recipe recipe);

  const Payload& payload() const noexcept { return payload_; }
  const Template* asTemplate() const noexcept { return std::get_if<Template>(&payload_); }
  const Recipe* asRecipe() const noexcept { return std::get_if<Recipe>(&payload_); }
  // The template's identifier; absent for a recipe.
  std::optional<TemplateID> templateID() const;

  // Same case and equal payloads; change lists element by element, in order.
  friend bool operator==(const DesignProposal&, const DesignProposal&) = default;

 private:
  explicit DesignProposal(Payload payload) : payload_(std::move(payload)) {}
  Payload payload_;
};

}  // namespace zelto
