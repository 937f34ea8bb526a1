#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"
#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"

// The "type" discriminator shared by the unions of generated designs: each case is an object whose
// first property names the case.
namespace zelto::discriminator {

// A measure, an integer or a text of a branch, required and without description.
GenerationSchema::Property measure(std::string name);
GenerationSchema::Property integer(std::string name);
GenerationSchema::Property text(std::string name);
GenerationSchema::Property nested(std::string name, GenerationSchema schema);

// The branch of the case named `caseName` ("hexPrism"): an object "DiscriminatedHexPrism" whose
// "type" is that name, followed by `fields`.
GenerationSchema branch(const std::string& caseName, std::vector<GenerationSchema::Property> fields);

// The case name the content gives; throws GeneratedContent::ReadingError when it has none.
std::string caseName(const GeneratedContent& content);

// The error of a case name that no case of `unionName` has.
GeneratedContent::ParsingError unexpectedType(const GeneratedContent& content, const std::string& type,
                                              std::string_view unionName);

// An object that starts with "type": `caseName`.
nlohmann::ordered_json written(const char* caseName);

}  // namespace zelto::discriminator
