#include "ZeltoTemplates/Model/ParameterField.hpp"

#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {

ParameterField::Kind ParameterField::Kind::length(ClosedRange<double> range, double step, Millimeters default_) {
  return Kind(Length{range, step, default_});
}

ParameterField::Kind ParameterField::Kind::integer(ClosedRange<std::int64_t> range, std::int64_t default_) {
  return Kind(Integer{range, default_});
}

ParameterField::Kind ParameterField::Kind::toggle(bool default_) { return Kind(Toggle{default_}); }

ParameterField::Kind ParameterField::Kind::choice(std::vector<ChoiceOption> options, std::string default_) {
  return Kind(Choice{std::move(options), std::move(default_)});
}

ParameterField::Kind ParameterField::Kind::angle(ClosedRange<double> range, Degrees default_) {
  return Kind(Angle{range, default_});
}

ParameterValue ParameterField::Kind::defaultValue() const {
  switch (valueCase()) {
    case ParameterValue::Case::length:
      return ParameterValue::length(std::get<Length>(payload_).default_);
    case ParameterValue::Case::integer:
      return ParameterValue::integer(std::get<Integer>(payload_).default_);
    case ParameterValue::Case::toggle:
      return ParameterValue::toggle(std::get<Toggle>(payload_).default_);
    case ParameterValue::Case::choice:
      return ParameterValue::choice(std::get<Choice>(payload_).default_);
    case ParameterValue::Case::angle:
      break;
  }
  return ParameterValue::angle(std::get<Angle>(payload_).default_);
}

ParameterField::Visibility::Visibility(std::string key, std::unordered_set<ParameterValue> values)
    : key(std::move(key)), values(std::move(values)) {}

ParameterField::Visibility ParameterField::Visibility::enabled(std::string key) {
  return Visibility(std::move(key), {ParameterValue::toggle(true)});
}

ParameterField::ParameterField(std::string key, LocalizedText label, LocalizedText help, Kind kind,
                               std::optional<LocalizedText> section, std::optional<Visibility> visibleWhen)
    : key(std::move(key)),
      label(std::move(label)),
      help(std::move(help)),
      kind(std::move(kind)),
      section(std::move(section)),
      visibility(std::move(visibleWhen)) {}

bool ParameterField::isVisible(const ParameterValues& values) const {
  if (!visibility) {
    return true;
  }
  const std::optional<ParameterValue> controlling = values[visibility->key];
  return controlling && visibility->values.contains(*controlling);
}

std::size_t hashValue(const ParameterField::Visibility& visibility) {
  // Summing the element hashes keeps the set's hash independent of its iteration order.
  std::size_t sum = 0;
  for (const ParameterValue& value : visibility.values) {
    sum += hashValue(value);
  }
  return hashCombine(std::hash<std::string>{}(visibility.key), sum);
}

}  // namespace zelto
