#include "ZeltoIntelligence/Assistant/ReplySchemas.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "ZeltoIntelligence/Requests/RequestAnalysis.hpp"

namespace zelto {

namespace {

constexpr const char* recipeAnswer = "recipe";
// More steps than this make a choice list longer than the model handles well.
constexpr double maximumStepCount = 40;

GenerationSchema rootWithChoice(const char* rootName, const char* property, const char* propertyDescription,
                                const char* choiceName, const char* choiceDescription,
                                std::vector<std::string> choices) {
  choices.emplace_back(recipeAnswer);
  return GenerationSchema::object(
      rootName, "",
      {{property, propertyDescription,
        GenerationSchema::stringChoice(choiceName, choiceDescription, std::move(choices))}});
}

std::string propertyDescription(const ParameterField& field) {
  std::string description = field.label.frenchString();
  if (std::holds_alternative<ParameterField::Kind::Length>(field.kind.payload())) description += " (mm)";
  if (std::holds_alternative<ParameterField::Kind::Angle>(field.kind.payload())) description += " (°)";
  description += " : " + field.help.frenchString();
  if (auto guide = RequestAnalysis::keywordGuide(field)) description += " Synonymes, " + *guide;
  return description;
}

double roundedToThousandths(double value) { return std::round(value * 1000.0) / 1000.0; }

std::string stepText(double value) {
  if (value == 0) return "0";
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc() ? end : buffer);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// The whole text as a C-locale decimal number; none for anything else, infinities and NaN included.
std::optional<double> cLocaleNumber(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

template <class Number>
Number clampedAndReported(Number value, const ClosedRange<Number>& range, const std::string& key,
                          std::vector<std::string>& outOfRangeKeys) {
  if (!range.contains(value)) outOfRangeKeys.push_back(key);
  return std::min(range.upperBound, std::max(range.lowerBound, value));
}

}  // namespace

GenerationSchema familyChoiceSchema(const std::vector<TemplateDescriptor>& templates) {
  std::vector<std::string> families;
  for (const auto& descriptor : templates) {
    std::string family(rawValue(descriptor.family()));
    if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(std::move(family));
  }
  return rootWithChoice("FamilySelection", "family", "Famille dont un gabarit correspond à la demande", "FamilyChoice",
                        "Famille de gabarits, ou recipe", std::move(families));
}

GenerationSchema templateSelectionSchema(const std::vector<TemplateDescriptor>& candidates) {
  std::vector<std::string> identifiers;
  for (const auto& descriptor : candidates) identifiers.push_back(descriptor.id().rawValue);
  return rootWithChoice("Selection", "templateID", "Gabarit qui correspond le mieux à la demande", "TemplateChoice",
                        "Identifiant du gabarit choisi, ou recipe", std::move(identifiers));
}

GenerationSchema parameterReplySchema(const TemplateDescriptor& descriptor) {
  std::vector<GenerationSchema::Property> parameters;
  for (const auto& field : descriptor.schema().fields) {
    parameters.push_back({field.key, propertyDescription(field), valueSchema(field)});
  }
  return GenerationSchema::object(
      "Reply", "",
      {{"message", "Ce qui a changé, en une phrase, dans la langue de l'utilisateur", GenerationSchema::text()},
       {"parameters", "",
        GenerationSchema::object("Parameters", "Toutes les valeurs du gabarit " + descriptor.id().rawValue,
                                 std::move(parameters))}});
}

GenerationSchema valueSchema(const ParameterField& field) {
  using Kind = ParameterField::Kind;
  return std::visit(
      [&field](const auto& kind) {
        using Payload = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Payload, Kind::Length>) {
          if (auto steps = lengthSteps(field)) return GenerationSchema::stringChoice(field.key + "Steps", "", *steps);
          return GenerationSchema::number(kind.range.lowerBound, kind.range.upperBound);
        } else if constexpr (std::is_same_v<Payload, Kind::Angle>) {
          return GenerationSchema::number(kind.range.lowerBound, kind.range.upperBound);
        } else if constexpr (std::is_same_v<Payload, Kind::Integer>) {
          return GenerationSchema::integer(kind.range.lowerBound, kind.range.upperBound);
        } else if constexpr (std::is_same_v<Payload, Kind::Toggle>) {
          return GenerationSchema::boolean();
        } else {
          std::vector<std::string> options;
          for (const auto& option : kind.options) options.push_back(option.id);
          return GenerationSchema::stringChoice(field.key + "Choice", "", std::move(options));
        }
      },
      field.kind.payload());
}

std::optional<std::vector<std::string>> lengthSteps(const ParameterField& field) {
  const auto* length = std::get_if<ParameterField::Kind::Length>(&field.kind.payload());
  if (length == nullptr) return std::nullopt;
  const double lower = length->range.lowerBound;
  const double step = length->step;
  if (!(lower < 0) || std::trunc(lower) == lower || !(step > 0)) return std::nullopt;
  const double count = std::round((length->range.upperBound - lower) / step);
  if (!std::isfinite(count) || count > maximumStepCount || count < 0) return std::nullopt;
  std::vector<std::string> texts;
  for (int index = 0; index <= static_cast<int>(count); ++index) {
    texts.push_back(stepText(roundedToThousandths(lower + step * index)));
  }
  return texts;
}

ParameterReading readParameterValues(const GeneratedContent& parameters, const TemplateDescriptor& descriptor) {
  using Kind = ParameterField::Kind;
  ParameterReading reading;
  for (const auto& field : descriptor.schema().fields) {
    const std::string& key = field.key;
    const auto& payload = field.kind.payload();
    if (const auto* length = std::get_if<Kind::Length>(&payload)) {
      double value = 0;
      if (lengthSteps(field)) {
        auto number = cLocaleNumber(parameters.string(key));
        if (!number) {
          reading.values.set(key, ParameterValue::length(length->default_));
          continue;
        }
        value = *number;
      } else {
        value = parameters.number(key);
      }
      reading.values.set(key,
                         ParameterValue::length(clampedAndReported(value, length->range, key, reading.outOfRangeKeys)));
    } else if (const auto* integer = std::get_if<Kind::Integer>(&payload)) {
      reading.values.set(key, ParameterValue::integer(clampedAndReported(parameters.integer(key), integer->range, key,
                                                                         reading.outOfRangeKeys)));
    } else if (std::holds_alternative<Kind::Toggle>(payload)) {
      reading.values.set(key, ParameterValue::toggle(parameters.boolean(key)));
    } else if (const auto* choice = std::get_if<Kind::Choice>(&payload)) {
      std::string option = parameters.string(key);
      const bool known = std::any_of(choice->options.begin(), choice->options.end(),
                                     [&option](const ChoiceOption& candidate) { return candidate.id == option; });
      if (!known) {
        reading.outOfRangeKeys.push_back(key);
        option = choice->default_;
      }
      reading.values.set(key, ParameterValue::choice(std::move(option)));
    } else if (const auto* angle = std::get_if<Kind::Angle>(&payload)) {
      reading.values.set(key, ParameterValue::angle(clampedAndReported(parameters.number(key), angle->range, key,
                                                                       reading.outOfRangeKeys)));
    }
  }
  return reading;
}

}  // namespace zelto
