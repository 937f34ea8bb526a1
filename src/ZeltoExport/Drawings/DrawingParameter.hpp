#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace zelto {

// One row of the title block's parameter list; the value is already formatted by the caller.
// Compared label first, then value.
struct DrawingParameter {
  std::string label;
  std::string value;

  friend bool operator==(const DrawingParameter&, const DrawingParameter&) = default;
  friend std::strong_ordering operator<=>(const DrawingParameter&, const DrawingParameter&) = default;
};

}  // namespace zelto

template <>
struct std::hash<zelto::DrawingParameter> {
  std::size_t operator()(const zelto::DrawingParameter& parameter) const noexcept;
};
