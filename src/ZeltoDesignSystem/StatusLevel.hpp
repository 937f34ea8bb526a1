#pragma once

#include <array>
#include <string>
#include <string_view>

#include <QColor>

#include "ZeltoDesignSystem/SymbolName.hpp"

namespace zelto {

// How serious a status is. Levels are compared by case only: they have no order.
enum class StatusLevel { ok, info, warning, blocking };

struct StatusLevels {
  static constexpr std::array<StatusLevel, 4> allCases() {
    return {StatusLevel::ok, StatusLevel::info, StatusLevel::warning, StatusLevel::blocking};
  }
};

// The name of the symbol that shows the level (see SymbolIcon).
SymbolName symbolName(StatusLevel level);

// The colour of the level's symbol: green, the dimmed text colour (not blue), orange, red. A
// status is never told by colour alone: symbol and spoken name go with it.
QColor color(StatusLevel level);

// What assistive technologies speak as the level of a status: looked up in the module's text
// domain by its French word, which shows when no catalogue has it.
std::string accessibilityName(StatusLevel level);

}  // namespace zelto
