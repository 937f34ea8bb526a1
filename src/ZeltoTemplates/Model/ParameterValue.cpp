#include "ZeltoTemplates/Model/ParameterValue.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto {

ParameterValue ParameterValue::length(Millimeters value) { return ParameterValue(std::in_place_index<0>, value); }

ParameterValue ParameterValue::integer(std::int64_t value) { return ParameterValue(std::in_place_index<1>, value); }

ParameterValue ParameterValue::toggle(bool value) { return ParameterValue(std::in_place_index<2>, value); }

ParameterValue ParameterValue::choice(std::string optionID) {
  return ParameterValue(std::in_place_index<3>, std::move(optionID));
}

ParameterValue ParameterValue::angle(Degrees value) { return ParameterValue(std::in_place_index<4>, value); }

std::optional<Millimeters> ParameterValue::asLength() const {
  if (const auto* value = std::get_if<0>(&payload_)) {
    return *value;
  }
  return std::nullopt;
}

std::optional<std::int64_t> ParameterValue::asInteger() const {
  if (const auto* value = std::get_if<1>(&payload_)) {
    return *value;
  }
  return std::nullopt;
}

std::optional<bool> ParameterValue::asToggle() const {
  if (const auto* value = std::get_if<2>(&payload_)) {
    return *value;
  }
  return std::nullopt;
}

std::optional<std::string> ParameterValue::asChoice() const {
  if (const auto* value = std::get_if<3>(&payload_)) {
    return *value;
  }
  return std::nullopt;
}

std::optional<Degrees> ParameterValue::asAngle() const {
  if (const auto* value = std::get_if<4>(&payload_)) {
    return *value;
  }
  return std::nullopt;
}

bool operator==(const ParameterValue& a, const ParameterValue& b) {
  if (a.payload_.index() != b.payload_.index()) {
    return false;
  }
  switch (a.valueCase()) {
    case ParameterValue::Case::length:
      return std::get<0>(a.payload_).value == std::get<0>(b.payload_).value;
    case ParameterValue::Case::integer:
      return std::get<1>(a.payload_) == std::get<1>(b.payload_);
    case ParameterValue::Case::toggle:
      return std::get<2>(a.payload_) == std::get<2>(b.payload_);
    case ParameterValue::Case::choice:
      return std::get<3>(a.payload_) == std::get<3>(b.payload_);
    case ParameterValue::Case::angle:
      return std::get<4>(a.payload_).value == std::get<4>(b.payload_).value;
  }
  return false;
}

std::size_t hashValue(const ParameterValue& value) {
  const std::size_t seed = std::hash<std::size_t>{}(value.payload().index());
  const auto& payload = value.payload();
  switch (value.valueCase()) {
    case ParameterValue::Case::length:
      return hashCombine(seed, hashDouble(std::get<0>(payload).value));
    case ParameterValue::Case::integer:
      return hashCombine(seed, std::hash<std::int64_t>{}(std::get<1>(payload)));
    case ParameterValue::Case::toggle:
      return hashCombine(seed, std::hash<bool>{}(std::get<2>(payload)));
    case ParameterValue::Case::choice:
      return hashCombine(seed, std::hash<std::string>{}(std::get<3>(payload)));
    case ParameterValue::Case::angle:
      return hashCombine(seed, hashDouble(std::get<4>(payload).value));
  }
  return seed;
}

}  // namespace zelto

namespace {

constexpr const char* caseNames[] = {"length", "integer", "toggle", "choice", "angle"};

}  // namespace

zelto::ParameterValue nlohmann::adl_serializer<zelto::ParameterValue>::from_json(const nlohmann::json& json) {
  using zelto::ParameterValue;
  const zelto::JsonReader reader(json);
  const zelto::JsonKeyedCase found = reader.keyedCase({"length", "integer", "toggle", "choice", "angle"});
  switch (static_cast<ParameterValue::Case>(found.index)) {
    case ParameterValue::Case::length:
      return ParameterValue::length(zelto::Millimeters(found.payload.decode<double>("_0")));
    case ParameterValue::Case::integer:
      return ParameterValue::integer(found.payload.decode<std::int64_t>("_0"));
    case ParameterValue::Case::toggle:
      return ParameterValue::toggle(found.payload.decode<bool>("_0"));
    case ParameterValue::Case::choice:
      return ParameterValue::choice(found.payload.decode<std::string>("_0"));
    case ParameterValue::Case::angle:
      return ParameterValue::angle(zelto::Degrees(found.payload.decode<double>("_0")));
  }
  throw zelto::DecodingError::dataCorrupted(reader.codingPath(), "Unknown case of ParameterValue.");
}

void nlohmann::adl_serializer<zelto::ParameterValue>::to_json(nlohmann::json& json,
                                                              const zelto::ParameterValue& value) {
  nlohmann::json payload;
  std::visit([&](const auto& item) { payload = item; }, value.payload());
  json = zelto::encodeKeyedValue(caseNames[value.payload().index()], std::move(payload));
}
