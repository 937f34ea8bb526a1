#include "ZeltoDesignSystem/StatusLevel.hpp"

#include <libintl.h>

#include "ZeltoDesignSystem/Palette.hpp"

namespace zelto {

SymbolName symbolName(StatusLevel level) {
  switch (level) {
    case StatusLevel::ok:
      return "checkmark.circle.fill";
    case StatusLevel::info:
      return "info.circle.fill";
    case StatusLevel::warning:
      return "exclamationmark.triangle.fill";
    case StatusLevel::blocking:
      return "xmark.octagon.fill";
  }
  return "info.circle.fill";
}

QColor color(StatusLevel level) {
  switch (level) {
    case StatusLevel::ok:
      return SystemColor::green();
    case StatusLevel::info:
      return SystemColor::secondaryLabel();
    case StatusLevel::warning:
      return SystemColor::orange();
    case StatusLevel::blocking:
      return SystemColor::red();
  }
  return SystemColor::secondaryLabel();
}

std::string accessibilityName(StatusLevel level) {
  const char* key = "Information";
  switch (level) {
    case StatusLevel::ok:
      key = "Correct";
      break;
    case StatusLevel::info:
      key = "Information";
      break;
    case StatusLevel::warning:
      key = "Attention";
      break;
    case StatusLevel::blocking:
      key = "Bloquant";
      break;
  }
  return dgettext("ZeltoDesignSystem", key);
}

}  // namespace zelto
