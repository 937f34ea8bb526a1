#include "ZeltoIntelligence/Assistant/DesignProposal.hpp"

#include <utility>

namespace zelto {

DesignProposal DesignProposal::templated(TemplateID templateID, ParameterValues values,
                                         std::vector<ParameterChange> changes) {
  return DesignProposal(Template{std::move(templateID), std::move(values), std::move(changes)});
}

DesignProposal DesignProposal::recipe(Recipe recipe) { return DesignProposal(std::move(recipe)); }

std::optional<TemplateID> DesignProposal::templateID() const {
  if (const Template* proposal = asTemplate()) return proposal->templateID;
  return std::nullopt;
}

}  // namespace zelto
