#include "ZeltoIntelligence/Designs/Discriminator.hpp"

#include <cctype>
#include <utility>

namespace zelto::discriminator {

GenerationSchema::Property measure(std::string name) { return {std::move(name), "", GenerationSchema::number()}; }

GenerationSchema::Property integer(std::string name) { return {std::move(name), "", GenerationSchema::integer()}; }

GenerationSchema::Property text(std::string name) { return {std::move(name), "", GenerationSchema::text()}; }

GenerationSchema::Property nested(std::string name, GenerationSchema schema) {
  return {std::move(name), "", std::move(schema)};
}

GenerationSchema branch(const std::string& caseName, std::vector<GenerationSchema::Property> fields) {
  std::string recordName = caseName;
  if (!recordName.empty())
    recordName.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(caseName[0])));
  fields.insert(fields.begin(), {"type", "", GenerationSchema::constant(caseName)});
  return GenerationSchema::object("Discriminated" + recordName, "", std::move(fields));
}

std::string caseName(const GeneratedContent& content) { return content.string("type"); }

GeneratedContent::ParsingError unexpectedType(const GeneratedContent& content, const std::string& type,
                                              std::string_view unionName) {
  return GeneratedContent::ParsingError(content.jsonString(),
                                        "Unexpected type \"" + type + "\" for " + std::string(unionName));
}

nlohmann::ordered_json written(const char* caseName) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["type"] = caseName;
  return json;
}

}  // namespace zelto::discriminator
