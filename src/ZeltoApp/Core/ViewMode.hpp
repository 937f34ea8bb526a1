#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zelto {

// How the viewport shows the part: whole in perspective, whole from above, or cut at y = 0.
enum class ViewMode { perspective, top, section };

inline constexpr std::array<ViewMode, 3> allViewModes{ViewMode::perspective, ViewMode::top, ViewMode::section};

std::string_view rawValue(ViewMode mode);
// Exactly "perspective", "top" or "section"; any other text, another capitalisation included, gives
// nothing.
std::optional<ViewMode> viewModeFromRawValue(std::string_view text);

}  // namespace zelto
