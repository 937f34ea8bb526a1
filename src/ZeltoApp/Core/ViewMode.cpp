#include "ZeltoApp/Core/ViewMode.hpp"

namespace zelto {

std::string_view rawValue(ViewMode mode) {
  switch (mode) {
    case ViewMode::perspective:
      return "perspective";
    case ViewMode::top:
      return "top";
    case ViewMode::section:
      return "section";
  }
  return "perspective";
}

std::optional<ViewMode> viewModeFromRawValue(std::string_view text) {
  for (const ViewMode mode : allViewModes) {
    if (rawValue(mode) == text) return mode;
  }
  return std::nullopt;
}

}  // namespace zelto
