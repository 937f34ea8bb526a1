#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ZeltoTemplates/Model/FunctionalDimension.hpp"

namespace zelto::testing {

// Each dimension as "parameter value count", the value measured along its axis to two decimals.
inline std::vector<std::string> dimensionLines(const std::vector<FunctionalDimension>& dimensions) {
  std::vector<std::string> lines;
  for (const FunctionalDimension& d : dimensions) {
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", d.value().value);
    lines.push_back(d.parameter.value_or("-") + " " + value + " " + std::to_string(d.count));
  }
  return lines;
}

}  // namespace zelto::testing
