#include "ZeltoTemplates/Model/ParameterLiteral.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "ZeltoFoundation/Hashing.hpp"
#include "ZeltoFoundation/Json/JsonDecoding.hpp"
#include "ZeltoFoundation/Json/JsonEncoding.hpp"

namespace zelto {

ParameterLiteral ParameterLiteral::number(double value) { return ParameterLiteral(std::in_place_index<0>, value); }

ParameterLiteral ParameterLiteral::flag(bool value) { return ParameterLiteral(std::in_place_index<1>, value); }

ParameterLiteral ParameterLiteral::text(std::string value) {
  return ParameterLiteral(std::in_place_index<2>, std::move(value));
}

std::optional<double> ParameterLiteral::asNumber() const {
  if (const auto* value = std::get_if<0>(&payload_)) {
    return *value;
  }
  return std::nullopt;
}

std::optional<bool> ParameterLiteral::asFlag() const {
  if (const auto* value = std::get_if<1>(&payload_)) {
    return *value;
  }
  return std::nullopt;
}

std::optional<std::string> ParameterLiteral::asText() const {
  if (const auto* value = std::get_if<2>(&payload_)) {
    return *value;
  }
  return std::nullopt;
}

std::size_t hashValue(const ParameterLiteral& literal) {
  const std::size_t seed = std::hash<std::size_t>{}(literal.payload().index());
  return std::visit(
      [seed](const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, double>) {
          return hashCombine(seed, hashDouble(value));
        } else {
          return hashCombine(seed, std::hash<Value>{}(value));
        }
      },
      literal.payload());
}

}  // namespace zelto

zelto::ParameterLiteral nlohmann::adl_serializer<zelto::ParameterLiteral>::from_json(const nlohmann::json& json) {
  using zelto::ParameterLiteral;
  const zelto::JsonReader reader(json);
  if (json.is_boolean()) {
    return ParameterLiteral::flag(reader.boolean());
  }
  if (json.is_number()) {
    return ParameterLiteral::number(reader.number());
  }
  // Neither boolean nor number: the string attempt gives the error for anything else.
  return ParameterLiteral::text(reader.string());
}

void nlohmann::adl_serializer<zelto::ParameterLiteral>::to_json(nlohmann::json& json,
                                                                const zelto::ParameterLiteral& literal) {
  std::visit(
      [&](const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>) {
          json = zelto::encodeNumber(value);
        } else {
          json = value;
        }
      },
      literal.payload());
}
