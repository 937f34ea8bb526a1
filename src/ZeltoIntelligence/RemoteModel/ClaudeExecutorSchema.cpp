// Generation schemas as the service's structured output accepts them.

#include <charconv>

#include "ZeltoIntelligence/RemoteModel/ClaudeExecutor.hpp"

namespace zelto {

namespace {

using Object = JSONValue::Object;

JSONValue convertedMembers(const JSONValue& value) {
  const Object* members = value.object();
  if (members == nullptr) return value;
  Object converted;
  for (const auto& [name, member] : *members) converted.emplace(name, ClaudeExecutor::convertedSchema(member));
  return converted;
}

bool isCopiedKey(const std::string& key) {
  return key == "enum" || key == "const" || key == "required" || key == "description" || key == "type" || key == "$ref";
}

}  // namespace

const std::set<std::string, std::less<>>& ClaudeExecutor::unsupportedSchemaKeywords() {
  static const std::set<std::string, std::less<>> keywords{
      "x-order",   "title",     "minimum", "maximum",  "exclusiveMinimum", "exclusiveMaximum", "multipleOf",
      "minLength", "maxLength", "pattern", "minItems", "maxItems",         "uniqueItems"};
  return keywords;
}

JSONValue ClaudeExecutor::schemaJSON(const GenerationSchema& schema) { return schema.jsonSchema(); }

JSONValue ClaudeExecutor::convertedSchema(const JSONValue& schema) {
  if (const JSONValue::Array* elements = schema.array()) {
    JSONValue::Array converted;
    converted.reserve(elements->size());
    for (const JSONValue& element : *elements) converted.push_back(convertedSchema(element));
    return converted;
  }
  const Object* members = schema.object();
  if (members == nullptr) return schema;

  Object converted;
  for (const auto& [key, value] : *members) {
    if (unsupportedSchemaKeywords().contains(key)) continue;
    if (key == "properties" || key == "$defs" || key == "definitions") {
      converted[key] = convertedMembers(value);
    } else if (key == "oneOf") {
      converted["anyOf"] = convertedSchema(value);
    } else if (isCopiedKey(key)) {
      converted[key] = value;
    } else {
      converted[key] = convertedSchema(value);
    }
  }
  if (std::optional<std::string> range = rangeDescription(*members)) {
    const JSONValue* description = schema["description"];
    if (description != nullptr && description->string() != nullptr) {
      converted["description"] = *description->string() + " " + *range;
    } else {
      converted["description"] = std::move(*range);
    }
  }
  const JSONValue* type = schema["type"];
  const bool isObject = type != nullptr && type->string() != nullptr && *type->string() == "object";
  if (isObject || members->contains("properties")) converted["additionalProperties"] = false;
  return converted;
}

std::optional<std::string> ClaudeExecutor::rangeDescription(const Object& schema) {
  const auto bound = [&schema](const char* key) -> std::optional<double> {
    const auto found = schema.find(key);
    return found != schema.end() ? found->second.number() : std::nullopt;
  };
  const std::optional<double> low = bound("minimum");
  const std::optional<double> high = bound("maximum");
  if (low && high) return "Entre " + decimalText(*low) + " et " + decimalText(*high) + ".";
  if (low) return "Au moins " + decimalText(*low) + ".";
  if (high) return "Au plus " + decimalText(*high) + ".";
  return std::nullopt;
}

std::string ClaudeExecutor::decimalText(double value) {
  char buffer[400];  // the largest double has 309 digits before the point
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  std::string text(buffer, written.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace zelto
