#pragma once

#include <string>

#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/LocalizedText.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {

// A ready-made example that an empty window offers: a template with one of its examples' values.
// `id` is the template's identifier, "-" and the example's index.
struct Suggestion {
  std::string id;
  LocalizedText title;
  TemplateDescriptor templateDescriptor;
  ParameterValues values;
};

}  // namespace zelto
