#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "ZeltoTemplates/Model/LocalizedText.hpp"

namespace zelto {

// One option of a choice field: the identifier stored as the value and the label shown for it.
struct ChoiceOption {
  std::string id;
  LocalizedText label;

  ChoiceOption(std::string id, LocalizedText label) : id(std::move(id)), label(std::move(label)) {}

  // Options are the same option when their identifiers are; the label does not count.
  friend bool operator==(const ChoiceOption& a, const ChoiceOption& b) { return a.id == b.id; }
};

}  // namespace zelto

template <>
struct std::hash<zelto::ChoiceOption> {
  std::size_t operator()(const zelto::ChoiceOption& option) const { return std::hash<std::string>{}(option.id); }
};
