#pragma once

#include <optional>
#include <vector>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/TemplateFamily.hpp"
#include "ZeltoTemplates/Model/TemplateID.hpp"

namespace zelto {

// The one list of the system's templates: every front end finds its templates here and never names
// a template type. Each list is built once, on first use, and never changes afterwards, so it may be
// read from any thread without a lock.
struct TemplateRegistry {
  // The catalogue: every template built from its parameters alone, in the catalogue's fixed order.
  static const std::vector<TemplateDescriptor>& all();
  // The templates that also take a picture, each bound to its demonstration picture.
  static const std::vector<TemplateDescriptor>& imageTemplates();

  // The first catalogue entry whose identifier equals `id` exactly; image templates are not
  // searched.
  static std::optional<TemplateDescriptor> descriptor(const TemplateID& id);
  // The catalogue entries of one family, in catalogue order.
  static std::vector<TemplateDescriptor> templates(TemplateFamily family);

  // How many times each list has been built in this process (0 or 1), for diagnostics.
  static int catalogueBuildCount();
  static int imageTemplateBuildCount();
};

}  // namespace zelto
