#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zelto {

// One parameter as a bare JSON scalar, the plain form of documents and tool arguments.
class ParameterLiteral {
 public:
  enum class Case { number, flag, text };
  using Payload = std::variant<double, bool, std::string>;

  static ParameterLiteral number(double value);
  static ParameterLiteral flag(bool value);
  static ParameterLiteral text(std::string value);

  Case literalCase() const noexcept { return static_cast<Case>(payload_.index()); }
  const Payload& payload() const noexcept { return payload_; }

  std::optional<double> asNumber() const;
  std::optional<bool> asFlag() const;
  std::optional<std::string> asText() const;

  friend bool operator==(const ParameterLiteral&, const ParameterLiteral&) = default;

 private:
  template <std::size_t index, class Argument>
  ParameterLiteral(std::in_place_index_t<index> place, Argument&& argument)
      : payload_(place, std::forward<Argument>(argument)) {}

  Payload payload_;
};

std::size_t hashValue(const ParameterLiteral& literal);

}  // namespace zelto

template <>
struct std::hash<zelto::ParameterLiteral> {
  std::size_t operator()(const zelto::ParameterLiteral& literal) const { return zelto::hashValue(literal); }
};

// JSON form: the bare scalar. Decoding tries a boolean, then a number, then a string.
template <>
struct nlohmann::adl_serializer<zelto::ParameterLiteral> {
  static zelto::ParameterLiteral from_json(const nlohmann::json& json);
  static void to_json(nlohmann::json& json, const zelto::ParameterLiteral& literal);
};
