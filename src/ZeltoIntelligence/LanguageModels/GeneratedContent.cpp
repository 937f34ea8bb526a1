#include "ZeltoIntelligence/LanguageModels/GeneratedContent.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace zelto {

GeneratedContent::ParsingError::ParsingError(std::string rawContent, std::string debugDescription)
    : rawContent_(std::move(rawContent)), debugDescription_(std::move(debugDescription)) {}

GeneratedContent::ReadingError::ReadingError(std::string property, std::string description)
    : property_(std::move(property)), message_("Property \"" + property_ + "\": " + std::move(description)) {}

namespace {

struct TooDeep {};

}  // namespace

GeneratedContent GeneratedContent::parse(std::string_view jsonText) {
  if (jsonText.size() > maximumLength) {
    throw ParsingError(std::string(jsonText.substr(0, 256)), "The reply is too long to be read.");
  }
  const auto limitDepth = [](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json&) {
    if (depth > maximumDepth && (event == nlohmann::ordered_json::parse_event_t::object_start ||
                                 event == nlohmann::ordered_json::parse_event_t::array_start)) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    return GeneratedContent(nlohmann::ordered_json::parse(jsonText, limitDepth));
  } catch (const nlohmann::json::exception& error) {
    throw ParsingError(std::string(jsonText), error.what());
  } catch (const TooDeep&) {
    throw ParsingError(std::string(jsonText), "The reply nests arrays and objects too deeply.");
  }
}

std::string GeneratedContent::jsonString() const {
  return json_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<std::string> GeneratedContent::propertyNames() const {
  std::vector<std::string> names;
  if (json_.is_object()) {
    for (const auto& member : json_.items()) names.push_back(member.key());
  }
  return names;
}

bool GeneratedContent::contains(std::string_view property) const {
  return json_.is_object() && json_.contains(property) && !json_.at(std::string(property)).is_null();
}

const nlohmann::ordered_json& GeneratedContent::required(std::string_view property) const {
  if (!json_.is_object()) {
    throw ReadingError(std::string(property), "the content is not an object.");
  }
  const auto found = json_.find(property);
  if (found == json_.end() || found->is_null()) {
    throw ReadingError(std::string(property), "missing.");
  }
  return *found;
}

GeneratedContent GeneratedContent::value(std::string_view property) const {
  return GeneratedContent(required(property));
}

std::string GeneratedContent::string(std::string_view property) const {
  const auto& value = required(property);
  if (!value.is_string()) throw ReadingError(std::string(property), "expected a string.");
  return value.get<std::string>();
}

std::int64_t GeneratedContent::integer(std::string_view property) const {
  const auto& value = required(property);
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<std::uint64_t>();
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    return unsignedValue > static_cast<std::uint64_t>(largest) ? largest : static_cast<std::int64_t>(unsignedValue);
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::isfinite(number) && number == std::trunc(number)) {
      // 2^63 is exactly representable; anything at or beyond it is out of range.
      constexpr double bound = 9223372036854775808.0;
      if (number >= bound) return std::numeric_limits<std::int64_t>::max();
      if (number < -bound) return std::numeric_limits<std::int64_t>::min();
      return static_cast<std::int64_t>(number);
    }
  }
  throw ReadingError(std::string(property), "expected an integer.");
}

double GeneratedContent::number(std::string_view property) const {
  const auto& value = required(property);
  if (!value.is_number()) throw ReadingError(std::string(property), "expected a number.");
  return value.get<double>();
}

bool GeneratedContent::boolean(std::string_view property) const {
  const auto& value = required(property);
  if (!value.is_boolean()) throw ReadingError(std::string(property), "expected a boolean.");
  return value.get<bool>();
}

std::vector<GeneratedContent> GeneratedContent::elements(std::string_view property) const {
  const auto& value = required(property);
  if (!value.is_array()) throw ReadingError(std::string(property), "expected an array.");
  std::vector<GeneratedContent> elements;
  elements.reserve(value.size());
  for (const auto& element : value) elements.emplace_back(element);
  return elements;
}

std::optional<std::string> GeneratedContent::optionalString(std::string_view property) const {
  if (!contains(property)) return std::nullopt;
  return string(property);
}

std::optional<std::int64_t> GeneratedContent::optionalInteger(std::string_view property) const {
  if (!contains(property)) return std::nullopt;
  return integer(property);
}

std::optional<double> GeneratedContent::optionalNumber(std::string_view property) const {
  if (!contains(property)) return std::nullopt;
  return number(property);
}

}  // namespace zelto
