#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/ParameterField.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {

// The structured replies the assistant asks for, built from the catalogue and a template's form,
// so that no decision rests on free text.

// "family": a family of the catalogue, in order of first occurrence, or "recipe".
GenerationSchema familyChoiceSchema(const std::vector<TemplateDescriptor>& templates);

// "templateID": one of the candidates' identifiers, in the order given, or "recipe".
GenerationSchema templateSelectionSchema(const std::vector<TemplateDescriptor>& candidates);

// "message" and "parameters", the latter with one property per field of the template, in order.
GenerationSchema parameterReplySchema(const TemplateDescriptor& descriptor);

// The schema of one field's value, with its range as a guide.
GenerationSchema valueSchema(const ParameterField& field);

// The values a small signed length may take, as texts, when they are few enough to offer as a
// choice: models write such values far more reliably from a list than as free numbers.
std::optional<std::vector<std::string>> lengthSteps(const ParameterField& field);

// The values of a "parameters" reply, clamped to the fields' ranges, and the keys whose value the
// model gave out of range (or as an unknown option), in schema order. Throws
// GeneratedContent::ReadingError for a missing or ill-typed property.
struct ParameterReading {
  ParameterValues values;
  std::vector<std::string> outOfRangeKeys;
};
ParameterReading readParameterValues(const GeneratedContent& parameters, const TemplateDescriptor& descriptor);

}  // namespace zelto
