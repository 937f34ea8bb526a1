#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "ZeltoTemplates/Model/ParameterValue.hpp"

namespace zelto {

// One parameter a proposal sets; `oldValue` is absent when the parameter had none before.
struct ParameterChange {
  std::string key;
  std::optional<ParameterValue> oldValue;
  ParameterValue newValue;

  friend bool operator==(const ParameterChange&, const ParameterChange&) = default;
};

// The key, then the old value (absent hashing apart from every value), then the new value.
std::size_t hashValue(const ParameterChange& change);

}  // namespace zelto

template <>
struct std::hash<zelto::ParameterChange> {
  std::size_t operator()(const zelto::ParameterChange& change) const { return zelto::hashValue(change); }
};
