#include "ZeltoTemplates/Model/ParameterSchema.hpp"

#include <cmath>
#include <cstdint>
#include <utility>

#include "ZeltoTemplates/Model/LocalizedNumber.hpp"

namespace zelto {

namespace {

bool sameSection(const std::optional<LocalizedText>& a, const std::optional<LocalizedText>& b) {
  if (a.has_value() != b.has_value()) {
    return false;
  }
  return !a || a->key() == b->key();
}

ValidationIssue blockingIssue(const std::string& key, LocalizedText message) {
  return ValidationIssue(key, std::move(message), ValidationIssue::Severity::blocking);
}

LocalizedText rangeMessage(double lowerBound, double upperBound, std::string_view localeIdentifier) {
  return LocalizedText("Doit être compris entre %@ et %@.", {localizedDecimalText(lowerBound, 2, localeIdentifier),
                                                             localizedDecimalText(upperBound, 2, localeIdentifier)});
}

// The one issue of a field whose value is present, if any.
std::optional<LocalizedText> fieldProblem(const ParameterField::Kind& kind, const ParameterValue& value,
                                          std::string_view localeIdentifier) {
  if (value.valueCase() != kind.valueCase()) {
    return LocalizedText("Type de valeur incorrect.");
  }
  return std::visit(
      [&](const auto& payload) -> std::optional<LocalizedText> {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, ParameterField::Kind::Length>) {
          if (!payload.range.contains(value.asLength()->value)) {
            return rangeMessage(payload.range.lowerBound, payload.range.upperBound, localeIdentifier);
          }
        } else if constexpr (std::is_same_v<Payload, ParameterField::Kind::Angle>) {
          if (!payload.range.contains(value.asAngle()->value)) {
            return rangeMessage(payload.range.lowerBound, payload.range.upperBound, localeIdentifier);
          }
        } else if constexpr (std::is_same_v<Payload, ParameterField::Kind::Integer>) {
          if (!payload.range.contains(*value.asInteger())) {
            return rangeMessage(static_cast<double>(payload.range.lowerBound),
                                static_cast<double>(payload.range.upperBound), localeIdentifier);
          }
        } else if constexpr (std::is_same_v<Payload, ParameterField::Kind::Choice>) {
          const std::string chosen = *value.asChoice();
          bool known = false;
          for (const ChoiceOption& option : payload.options) {
            known = known || option.id == chosen;
          }
          if (!known) {
            return LocalizedText("Option inconnue.");
          }
        }
        return std::nullopt;
      },
      kind.payload());
}

// A number usable as a signed 64-bit integer: finite, integral and inside the type's range.
std::optional<std::int64_t> exactInteger(double number) {
  // 2^63 is exactly representable; every double below it and at or above -2^63 converts safely.
  constexpr double limit = 9223372036854775808.0;
  if (!std::isfinite(number) || std::trunc(number) != number || number < -limit || number >= limit) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(number);
}

// The value a literal gives for a field of `kind`, or nothing when it does not suit the kind.
std::optional<ParameterValue> valueOfLiteral(const ParameterField::Kind& kind, const ParameterLiteral& literal) {
  switch (kind.valueCase()) {
    case ParameterValue::Case::length:
      if (const auto number = literal.asNumber()) {
        return ParameterValue::length(Millimeters(*number));
      }
      break;
    case ParameterValue::Case::angle:
      if (const auto number = literal.asNumber()) {
        return ParameterValue::angle(Degrees(*number));
      }
      break;
    case ParameterValue::Case::integer:
      if (const auto number = literal.asNumber()) {
        if (const auto integer = exactInteger(*number)) {
          return ParameterValue::integer(*integer);
        }
      }
      break;
    case ParameterValue::Case::toggle:
      if (const auto flag = literal.asFlag()) {
        return ParameterValue::toggle(*flag);
      }
      break;
    case ParameterValue::Case::choice:
      if (const auto text = literal.asText()) {
        return ParameterValue::choice(*text);
      }
      break;
  }
  return std::nullopt;
}

}  // namespace

ParameterSchema::ParameterSchema(std::vector<ParameterField> fields) : fields(std::move(fields)) {}

std::vector<ParameterSchema::Section> ParameterSchema::sections() const {
  std::vector<Section> groups;
  for (const ParameterField& field : fields) {
    if (!groups.empty() && sameSection(groups.back().title, field.section)) {
      groups.back().fields.push_back(field);
    } else {
      groups.push_back(Section{field.section, {field}});
    }
  }
  return groups;
}

const ParameterField* ParameterSchema::field(std::string_view key) const {
  for (const ParameterField& candidate : fields) {
    if (candidate.key == key) {
      return &candidate;
    }
  }
  return nullptr;
}

ParameterValues ParameterSchema::defaults() const {
  ParameterValues result;
  for (const ParameterField& field : fields) {
    result.storage.emplace(field.key, field.kind.defaultValue());
  }
  return result;
}

ParameterValues ParameterSchema::completed(const ParameterValues& values) const {
  ParameterValues result = defaults();
  for (auto& [key, value] : result.storage) {
    if (const auto given = values.storage.find(key); given != values.storage.end()) {
      value = given->second;
    }
  }
  return result;
}

std::vector<ValidationIssue> ParameterSchema::validate(const ParameterValues& values,
                                                       std::string_view localeIdentifier) const {
  std::vector<ValidationIssue> issues;
  // The storage is ordered by key, so unknown keys come out sorted.
  for (const auto& [key, value] : values.storage) {
    if (field(key) == nullptr) {
      issues.push_back(blockingIssue(key, "Paramètre inconnu."));
    }
  }
  for (const ParameterField& field : fields) {
    const std::optional<ParameterValue> value = values[field.key];
    if (!value) {
      issues.push_back(blockingIssue(field.key, "Valeur manquante."));
    } else if (auto problem = fieldProblem(field.kind, *value, localeIdentifier)) {
      issues.push_back(blockingIssue(field.key, std::move(*problem)));
    }
  }
  return issues;
}

std::map<std::string, ParameterLiteral> ParameterSchema::literals(const ParameterValues& values) const {
  std::map<std::string, ParameterLiteral> result;
  for (const auto& [key, value] : values.storage) {
    switch (value.valueCase()) {
      case ParameterValue::Case::length:
        result.emplace(key, ParameterLiteral::number(value.asLength()->value));
        break;
      case ParameterValue::Case::integer:
        result.emplace(key, ParameterLiteral::number(static_cast<double>(*value.asInteger())));
        break;
      case ParameterValue::Case::toggle:
        result.emplace(key, ParameterLiteral::flag(*value.asToggle()));
        break;
      case ParameterValue::Case::choice:
        result.emplace(key, ParameterLiteral::text(*value.asChoice()));
        break;
      case ParameterValue::Case::angle:
        result.emplace(key, ParameterLiteral::number(value.asAngle()->value));
        break;
    }
  }
  return result;
}

ParameterValues ParameterSchema::values(const std::map<std::string, ParameterLiteral>& fromLiterals) const {
  ParameterValues taken;
  for (const ParameterField& field : fields) {
    const auto literal = fromLiterals.find(field.key);
    if (literal == fromLiterals.end()) {
      continue;
    }
    if (auto value = valueOfLiteral(field.kind, literal->second)) {
      taken.storage.emplace(field.key, std::move(*value));
    }
  }
  return completed(taken);
}

}  // namespace zelto
