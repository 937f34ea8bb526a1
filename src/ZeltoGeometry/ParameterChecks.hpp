#pragma once

// The checks that geometry operations run on their inputs before calling the mesh library. Each
// returns normally when the value is acceptable and otherwise throws the `invalidParameter` case of
// GeometryError with the given name and a French reason. Callers run them one after another, so an
// operation reports only its first bad parameter.

#include <cstdint>
#include <string_view>

#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// 0 < value, finite. "doit être strictement positif (reçu V mm)."
void requirePositive(Millimeters value, std::string_view name);

// value >= 0 (-0 included), finite. "doit être positif ou nul (reçu V mm)."
void requireNonNegative(Millimeters value, std::string_view name);

// Any finite value. "doit être fini (reçu V mm)."
void requireFinite(Millimeters value, std::string_view name);

// Any finite angle. "doit être fini (reçu V°)."
void requireFiniteAngle(Degrees value, std::string_view name);

// value >= minimum. "doit valoir au moins M (reçu V)."
void requireAtLeast(std::int64_t value, std::int64_t minimum, std::string_view name);

}  // namespace zelto
