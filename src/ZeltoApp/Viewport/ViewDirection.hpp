#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "ZeltoApp/Viewport/Vector3f.hpp"

namespace zelto {

// The six sides of a part the user can ask to look from.
enum class ViewDirection { right, left, back, front, top, bottom };

inline constexpr std::array<ViewDirection, 6> allViewDirections = {ViewDirection::right, ViewDirection::left,
                                                                   ViewDirection::back,  ViewDirection::front,
                                                                   ViewDirection::top,   ViewDirection::bottom};

// The order in which menus list the sides; a side's key equivalent is its position here, 1 to 6.
inline constexpr std::array<ViewDirection, 6> menuOrder = {ViewDirection::front, ViewDirection::back,
                                                           ViewDirection::left,  ViewDirection::right,
                                                           ViewDirection::top,   ViewDirection::bottom};

// The case name: "right", "left", "back", "front", "top" or "bottom".
std::string_view rawValue(ViewDirection direction);
std::optional<ViewDirection> viewDirectionFromRawValue(std::string_view rawValue);

// The side's outward direction in model axes (Z up): it points at the viewer who looks from it.
Vector3f vector(ViewDirection direction);
// The model direction shown upwards when the part is seen from that side.
Vector3f upDirection(ViewDirection direction);
// The digit of the side in the menu order front, back, left, right, top, bottom.
std::string_view keyEquivalent(ViewDirection direction);
// A sign and the axis letter, "+X" … "−Z", the minus being U+2212.
std::string_view axisLabel(ViewDirection direction);

}  // namespace zelto
