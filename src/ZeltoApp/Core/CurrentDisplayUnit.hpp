#pragma once

#include "ZeltoApp/Core/DisplayUnit.hpp"

namespace zelto {

class UserDefaults;

// The user default that holds the chosen unit's raw value.
inline constexpr const char* displayUnitDefaultsKey = "display.unit";

// The unit to show now: "display.unit" read afresh from `defaults`, else the current locale's
// measurement system (inches for the US system).
DisplayUnit currentDisplayUnit(const UserDefaults& defaults);

}  // namespace zelto
