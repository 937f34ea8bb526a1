#include "ZeltoIntelligence/LanguageModels/GenerationSchema.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zelto {

GenerationSchema GenerationSchema::object(std::string name, std::string description, std::vector<Property> properties) {
  GenerationSchema schema(Kind::object);
  schema.name_ = std::move(name);
  schema.description_ = std::move(description);
  schema.properties_ = std::move(properties);
  return schema;
}

GenerationSchema GenerationSchema::anyOf(std::string name, std::string description,
                                         std::vector<GenerationSchema> choices) {
  GenerationSchema schema(Kind::anyOf);
  schema.name_ = std::move(name);
  schema.description_ = std::move(description);
  schema.children_ = std::move(choices);
  return schema;
}

GenerationSchema GenerationSchema::stringChoice(std::vector<std::string> choices) {
  GenerationSchema schema(Kind::stringChoice);
  schema.choices_ = std::move(choices);
  return schema;
}

GenerationSchema GenerationSchema::stringChoice(std::string name, std::string description,
                                                std::vector<std::string> choices) {
  GenerationSchema schema = stringChoice(std::move(choices));
  schema.name_ = std::move(name);
  schema.description_ = std::move(description);
  return schema;
}

GenerationSchema GenerationSchema::text() { return GenerationSchema(Kind::text); }

GenerationSchema GenerationSchema::integer(std::optional<std::int64_t> minimum, std::optional<std::int64_t> maximum) {
  GenerationSchema schema(Kind::integer);
  if (minimum) schema.minimum_ = static_cast<double>(*minimum);
  if (maximum) schema.maximum_ = static_cast<double>(*maximum);
  return schema;
}

GenerationSchema GenerationSchema::number(std::optional<double> minimum, std::optional<double> maximum) {
  GenerationSchema schema(Kind::number);
  schema.minimum_ = minimum;
  schema.maximum_ = maximum;
  return schema;
}

GenerationSchema GenerationSchema::boolean() { return GenerationSchema(Kind::boolean); }

GenerationSchema GenerationSchema::array(GenerationSchema items, std::optional<std::size_t> minimumCount,
                                         std::optional<std::size_t> maximumCount) {
  GenerationSchema schema(Kind::array);
  schema.children_.push_back(std::move(items));
  if (minimumCount) schema.minimum_ = static_cast<double>(*minimumCount);
  if (maximumCount) schema.maximum_ = static_cast<double>(*maximumCount);
  return schema;
}

GenerationSchema GenerationSchema::constant(std::string value) {
  GenerationSchema schema(Kind::constant);
  schema.choices_.push_back(std::move(value));
  return schema;
}

namespace {

JSON stringArray(const std::vector<std::string>& texts) {
  JSON::Array array;
  for (const auto& text : texts) array.emplace_back(text);
  return array;
}

void putRange(JSON::Object& schema, const char* minimumKey, const char* maximumKey, std::optional<double> minimum,
              std::optional<double> maximum) {
  if (minimum) schema[minimumKey] = *minimum;
  if (maximum) schema[maximumKey] = *maximum;
}

}  // namespace

JSON GenerationSchema::jsonSchema() const {
  JSON::Object schema;
  if (!name_.empty()) schema["title"] = name_;
  if (!description_.empty()) schema["description"] = description_;
  switch (kind_) {
    case Kind::object: {
      JSON::Object properties;
      std::vector<std::string> order;
      std::vector<std::string> required;
      for (const Property& property : properties_) {
        JSON::Object child = *property.schema.jsonSchema().object();
        if (!property.description.empty()) child["description"] = property.description;
        properties[property.name] = std::move(child);
        order.push_back(property.name);
        if (!property.isOptional) required.push_back(property.name);
      }
      schema["type"] = "object";
      schema["properties"] = std::move(properties);
      schema["required"] = stringArray(required);
      schema["x-order"] = stringArray(order);
      schema["additionalProperties"] = false;
      break;
    }
    case Kind::anyOf: {
      JSON::Array choices;
      for (const auto& child : children_) choices.push_back(child.jsonSchema());
      schema["anyOf"] = std::move(choices);
      break;
    }
    case Kind::stringChoice:
      schema["type"] = "string";
      schema["enum"] = stringArray(choices_);
      break;
    case Kind::text:
      schema["type"] = "string";
      break;
    case Kind::integer:
      schema["type"] = "integer";
      putRange(schema, "minimum", "maximum", minimum_, maximum_);
      break;
    case Kind::number:
      schema["type"] = "number";
      putRange(schema, "minimum", "maximum", minimum_, maximum_);
      break;
    case Kind::boolean:
      schema["type"] = "boolean";
      break;
    case Kind::array:
      schema["type"] = "array";
      schema["items"] = children_.front().jsonSchema();
      putRange(schema, "minItems", "maxItems", minimum_, maximum_);
      break;
    case Kind::constant:
      schema["type"] = "string";
      schema["const"] = choices_.front();
      break;
  }
  return schema;
}

bool GenerationSchema::fits(const GeneratedContent& content) const {
  const nlohmann::ordered_json& json = content.json();
  switch (kind_) {
    case Kind::object:
      if (!json.is_object()) return false;
      for (const Property& property : properties_) {
        if (!content.contains(property.name)) {
          if (!property.isOptional) return false;
        } else if (!property.schema.fits(content.value(property.name))) {
          return false;
        }
      }
      return true;
    case Kind::anyOf:
      for (const auto& choice : children_) {
        if (choice.fits(content)) return true;
      }
      return false;
    case Kind::stringChoice:
    case Kind::constant:
      return json.is_string() &&
             std::find(choices_.begin(), choices_.end(), json.get_ref<const std::string&>()) != choices_.end();
    case Kind::text:
      return json.is_string();
    case Kind::integer:
      return json.is_number_integer() ||
             (json.is_number_float() && std::trunc(json.get<double>()) == json.get<double>());
    case Kind::number:
      return json.is_number();
    case Kind::boolean:
      return json.is_boolean();
    case Kind::array:
      return json.is_array() && std::all_of(json.begin(), json.end(), [this](const auto& element) {
               return children_.front().fits(GeneratedContent(element));
             });
  }
  return false;
}

std::size_t GenerationSchema::matchingChoice(const GeneratedContent& content) const {
  for (std::size_t index = 0; kind_ == Kind::anyOf && index < children_.size(); ++index) {
    if (children_[index].fits(content)) return index;
  }
  throw GeneratedContent::ParsingError(content.jsonString(),
                                       "The content fits none of the cases of \"" + name_ + "\".");
}

bool operator==(const GenerationSchema& a, const GenerationSchema& b) {
  return a.kind_ == b.kind_ && a.name_ == b.name_ && a.description_ == b.description_ &&
         a.properties_ == b.properties_ && a.children_ == b.children_ && a.choices_ == b.choices_ &&
         a.minimum_ == b.minimum_ && a.maximum_ == b.maximum_;
}

}  // namespace zelto
