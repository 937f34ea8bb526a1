#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ZeltoFoundation/Json/JSON.hpp"
#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"

namespace zelto {

// The shape a model's structured reply must take, built at run time and handed to the model as
// JSON Schema. Properties keep the order in which they are given, which is also the order in which
// the model is asked to write them.
class GenerationSchema {
 public:
  enum class Kind { object, anyOf, stringChoice, text, integer, number, boolean, array, constant };

  struct Property;

  static GenerationSchema object(std::string name, std::string description, std::vector<Property> properties);
  static GenerationSchema anyOf(std::string name, std::string description, std::vector<GenerationSchema> choices);
  static GenerationSchema stringChoice(std::vector<std::string> choices);
  // A string choice with its own name and description, shown to the model as the enum's title.
  static GenerationSchema stringChoice(std::string name, std::string description, std::vector<std::string> choices);
  static GenerationSchema text();
  // Range guides: the model is told the bounds; readers still check what it answers.
  static GenerationSchema integer(std::optional<std::int64_t> minimum = {}, std::optional<std::int64_t> maximum = {});
  static GenerationSchema number(std::optional<double> minimum = {}, std::optional<double> maximum = {});
  static GenerationSchema boolean();
  static GenerationSchema array(GenerationSchema items, std::optional<std::size_t> minimumCount = {},
                                std::optional<std::size_t> maximumCount = {});
  static GenerationSchema constant(std::string value);

  Kind kind() const noexcept { return kind_; }
  const std::string& name() const noexcept { return name_; }
  const std::vector<Property>& properties() const noexcept { return properties_; }

  // The JSON Schema: "type", "title" and "description" of named objects, "properties",
  // "required" and "x-order" (the property order, since JSON objects are written with sorted keys),
  // "anyOf", "enum", "const", "minimum"/"maximum", "items" with "minItems"/"maxItems".
  JSON jsonSchema() const;

  // Whether `content` has this shape: types, required properties, string choices and constants.
  // Range and count guides are not checked: readers bring such values back and report them.
  bool fits(const GeneratedContent& content) const;

  // The position of the first any-of choice that `content` fits; throws GeneratedContent::
  // ParsingError when it fits none, or when this schema is not an any-of.
  std::size_t matchingChoice(const GeneratedContent& content) const;

  friend bool operator==(const GenerationSchema&, const GenerationSchema&);

 private:
  explicit GenerationSchema(Kind kind);

  Kind kind_;
  std::string name_;
  std::string description_;
  std::vector<Property> properties_;
  std::vector<GenerationSchema> children_;  // any-of choices, or the one item schema of an array
  std::vector<std::string> choices_;        // string choices, or the one constant
  std::optional<double> minimum_;
  std::optional<double> maximum_;
};

struct GenerationSchema::Property {
  std::string name;
  std::string description;
  GenerationSchema schema;
  bool isOptional = false;
  friend bool operator==(const Property&, const Property&) = default;
};

// Defined once `Property` is complete: the constructor destroys `properties_` if it throws.
inline GenerationSchema::GenerationSchema(Kind kind) : kind_(kind) {}

}  // namespace zelto
