#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// One parameter's value in type-neutral form; its cases match the kinds of parameter fields, in
// the same order.
class ParameterValue {
 public:
  enum class Case { length, integer, toggle, choice, angle };
  using Payload = std::variant<Millimeters, std::int64_t, bool, std::string, Degrees>;

  static ParameterValue length(Millimeters value);
  static ParameterValue integer(std::int64_t value);
  static ParameterValue toggle(bool value);
  static ParameterValue choice(std::string optionID);
  static ParameterValue angle(Degrees value);

  Case valueCase() const noexcept { return static_cast<Case>(payload_.index()); }
  const Payload& payload() const noexcept { return payload_; }

  // The payload when the value has that case, nothing otherwise.
  std::optional<Millimeters> asLength() const;
  std::optional<std::int64_t> asInteger() const;
  std::optional<bool> asToggle() const;
  std::optional<std::string> asChoice() const;
  std::optional<Degrees> asAngle() const;

  // Same case and equal payload; doubles compare numerically (0 equals -0, NaN equals nothing).
  friend bool operator==(const ParameterValue& a, const ParameterValue& b);

 private:
  template <std::size_t index, class Argument>
  ParameterValue(std::in_place_index_t<index> place, Argument&& argument)
      : payload_(place, std::forward<Argument>(argument)) {}

  Payload payload_;
};

std::size_t hashValue(const ParameterValue& value);

}  // namespace zelto

template <>
struct std::hash<zelto::ParameterValue> {
  std::size_t operator()(const zelto::ParameterValue& value) const { return zelto::hashValue(value); }
};

// JSON form: {"length":{"_0":42.5}}, one member named after the case holding {"_0": payload}.
template <>
struct nlohmann::adl_serializer<zelto::ParameterValue> {
  static zelto::ParameterValue from_json(const nlohmann::json& json);
  static void to_json(nlohmann::json& json, const zelto::ParameterValue& value);
};
