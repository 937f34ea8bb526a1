#pragma once

#include <string_view>
#include <vector>

namespace zelto {

// When a request names several catalogue objects, the more specific one wins: an object that
// matches displaces the objects listed with it.
struct TemplatePrecedenceRule {
  std::string_view templateID;
  std::vector<std::string_view> displaced;
};

// The rules in the order they apply; each sees the objects as the earlier rules left them.
const std::vector<TemplatePrecedenceRule>& templatePrecedence();

// The basic shapes whose match displaces the cylinder (a hexagonal cylinder is a prism).
const std::vector<std::string_view>& cylinderRivals();

}  // namespace zelto
