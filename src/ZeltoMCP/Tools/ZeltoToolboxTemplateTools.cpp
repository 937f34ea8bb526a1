// The two read-only tools that let a client learn the catalogue, and the pieces of them that part
// creation shares.

#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>

#include "ZeltoFoundation/Text/NumberText.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoTemplates/Model/TemplateFamily.hpp"

namespace zelto {

namespace {

// U+2013 between bounds, U+2014 between an identifier and its name.
constexpr std::string_view enDash = "\u2013";
constexpr std::string_view emDash = " \u2014 ";

std::string rangeText(double lowerBound, double upperBound) {
  return ZeltoToolbox::numberText(lowerBound, 2) + std::string(enDash) + ZeltoToolbox::numberText(upperBound, 2);
}

JSON localized(const LocalizedText& text) { return text.string(); }

}  // namespace

std::string ZeltoToolbox::typeText(const ParameterField& field) {
  using Kind = ParameterField::Kind;
  return std::visit(
      [](const auto& kind) -> std::string {
        using Payload = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Payload, Kind::Length>) {
          return "length " + rangeText(kind.range.lowerBound, kind.range.upperBound) + " mm, default " +
                 numberText(kind.default_.value, 2);
        } else if constexpr (std::is_same_v<Payload, Kind::Integer>) {
          return "integer " + integerText(kind.range.lowerBound) + std::string(enDash) +
                 integerText(kind.range.upperBound) + ", default " + integerText(kind.default_);
        } else if constexpr (std::is_same_v<Payload, Kind::Toggle>) {
          return std::string("boolean, default ") + (kind.default_ ? "true" : "false");
        } else if constexpr (std::is_same_v<Payload, Kind::Choice>) {
          std::string text = "one of ";
          for (const ChoiceOption& option : kind.options) {
            text += option.id + ", ";
          }
          return text + "default " + kind.default_;
        } else {
          return "angle " + rangeText(kind.range.lowerBound, kind.range.upperBound) + "\u00B0, default " +
                 numberText(kind.default_.value, 2);
        }
      },
      field.kind.payload());
}

JSON ZeltoToolbox::literalsJSON(const std::map<std::string, ParameterLiteral>& literals) {
  JSON::Object members;
  for (const auto& [key, literal] : literals) {
    members.emplace(key, std::visit([](const auto& payload) { return JSON(payload); }, literal.payload()));
  }
  return members;
}

JSON ZeltoToolbox::templateSummaryJSON(const TemplateDescriptor& descriptor) {
  JSON::Array examples;
  for (const LocalizedText& title : descriptor.exampleTitles()) {
    examples.push_back(localized(title));
  }
  return JSON::Object{
      {"id", descriptor.id().rawValue},          {"name", localized(descriptor.localizedName())},
      {"family", rawValue(descriptor.family())}, {"summary", localized(descriptor.summary())},
      {"examples", std::move(examples)},
  };
}

JSON ZeltoToolbox::fieldJSON(const ParameterField& field) {
  using Kind = ParameterField::Kind;
  JSON::Object members{{"key", field.key}, {"label", localized(field.label)}, {"help", localized(field.help)}};
  std::visit(
      [&members](const auto& kind) {
        using Payload = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Payload, Kind::Length>) {
          members.merge(JSON::Object{{"type", "length"},
                                     {"unit", "mm"},
                                     {"minimum", kind.range.lowerBound},
                                     {"maximum", kind.range.upperBound},
                                     {"step", kind.step},
                                     {"default", kind.default_.value}});
        } else if constexpr (std::is_same_v<Payload, Kind::Integer>) {
          members.merge(JSON::Object{{"type", "integer"},
                                     {"minimum", kind.range.lowerBound},
                                     {"maximum", kind.range.upperBound},
                                     {"default", kind.default_}});
        } else if constexpr (std::is_same_v<Payload, Kind::Toggle>) {
          members.merge(JSON::Object{{"type", "boolean"}, {"default", kind.default_}});
        } else if constexpr (std::is_same_v<Payload, Kind::Choice>) {
          JSON::Array options;
          for (const ChoiceOption& option : kind.options) {
            options.push_back(JSON::Object{{"id", option.id}, {"label", localized(option.label)}});
          }
          members.merge(JSON::Object{{"type", "choice"}, {"default", kind.default_}, {"options", std::move(options)}});
        } else {
          members.merge(JSON::Object{{"type", "angle"},
                                     {"unit", "degrees"},
                                     {"minimum", kind.range.lowerBound},
                                     {"maximum", kind.range.upperBound},
                                     {"default", kind.default_.value}});
        }
      },
      field.kind.payload());
  if (field.visibility) {
    members.emplace("visibleWhen",
                    JSON::Object{{"key", field.visibility->key}, {"values", valuesJSON(field.visibility->values)}});
  }
  return members;
}

JSON ZeltoToolbox::exampleJSON(const ParameterValues& values, const LocalizedText& title,
                               const ParameterSchema& schema) {
  return JSON::Object{{"title", localized(title)}, {"parameters", literalsJSON(schema.literals(values))}};
}

const TemplateDescriptor* ZeltoToolbox::descriptor(const JSON& arguments) const {
  const JSON::Object* members = arguments.object();
  if (members == nullptr || members->empty()) {
    return nullptr;
  }
  const JSON* identifier = arguments["template_id"];
  if (identifier == nullptr || identifier->string() == nullptr) {
    return nullptr;
  }
  const auto found = std::find_if(templates_.begin(), templates_.end(), [&](const TemplateDescriptor& candidate) {
    return candidate.id().rawValue == *identifier->string();
  });
  return found == templates_.end() ? nullptr : &*found;
}

ToolResult ZeltoToolbox::unknownTemplateResult(const JSON& arguments) const {
  const JSON* identifier = arguments["template_id"];
  std::string text = "Unknown template ";
  text += identifier != nullptr && identifier->string() != nullptr ? echoed(*identifier->string()) : "(none)";
  text += ". Known: ";
  for (std::size_t index = 0; index < templates_.size(); ++index) {
    text += (index == 0 ? "" : ", ") + templates_[index].id().rawValue;
  }
  return ToolResult::refusal(text + ".");
}

ToolResult ZeltoToolbox::listTemplates() const {
  std::string text;
  JSON::Array summaries;
  summaries.reserve(templates_.size());
  for (const TemplateDescriptor& descriptor : templates_) {
    if (!text.empty()) {
      text += '\n';
    }
    text += descriptor.id().rawValue + std::string(emDash) + descriptor.localizedName().string() + ": " +
            descriptor.summary().string();
    summaries.push_back(templateSummaryJSON(descriptor));
  }
  return ToolResult(std::move(text), JSON::Object{{"templates", std::move(summaries)}}, false);
}

ToolResult ZeltoToolbox::describeTemplate(const JSON& arguments) const {
  const TemplateDescriptor* found = descriptor(arguments);
  if (found == nullptr) {
    return unknownTemplateResult(arguments);
  }
  const ParameterSchema& schema = found->schema();
  std::string text = found->localizedName().string() + " (" + found->id().rawValue + ")\n";
  JSON::Array fields;
  for (std::size_t index = 0; index < schema.fields.size(); ++index) {
    const ParameterField& field = schema.fields[index];
    text += (index == 0 ? "- " : "\n- ") + field.key + ": " + field.label.string() + std::string(emDash) +
            typeText(field) + ". " + field.help.string();
    fields.push_back(fieldJSON(field));
  }
  JSON::Array examples;
  const std::size_t exampleCount = std::min(found->examples().size(), found->exampleTitles().size());
  for (std::size_t index = 0; index < exampleCount; ++index) {
    examples.push_back(exampleJSON(found->examples()[index], found->exampleTitles()[index], schema));
  }
  JSON structured = JSON::Object{
      {"id", found->id().rawValue},
      {"name", localized(found->localizedName())},
      {"summary", localized(found->summary())},
      {"fields", std::move(fields)},
      {"examples", std::move(examples)},
  };
  return ToolResult(std::move(text), std::move(structured), false);
}

}  // namespace zelto
