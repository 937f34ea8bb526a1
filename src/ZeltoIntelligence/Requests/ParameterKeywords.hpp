#pragma once

#include <string_view>
#include <vector>

#include "ZeltoTemplates/Model/ParameterValue.hpp"

namespace zelto {

// A request word that sets a parameter: any of `synonyms` sets `key` to `value`. A synonym's
// leading or trailing space makes it match only at a word's start or end.
struct ParameterKeyword {
  std::string_view key;
  ParameterValue value;
  std::vector<std::string_view> synonyms;
};

// The keyword rows in their fixed order: for a given key the first row that applies wins. Every
// toggle value is on; a negation before the synonym turns it off.
const std::vector<ParameterKeyword>& parameterKeywords();

}  // namespace zelto
