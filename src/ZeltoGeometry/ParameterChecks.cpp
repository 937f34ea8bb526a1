#include "ZeltoGeometry/ParameterChecks.hpp"

#include <cmath>
#include <string>

#include "ZeltoFoundation/Text/NumberText.hpp"

namespace zelto {

namespace {

[[noreturn]] void refuse(std::string_view name, std::string reason) {
  throw GeometryError::invalidParameter(std::string(name), std::move(reason));
}

}  // namespace

void requirePositive(Millimeters value, std::string_view name) {
  if (!(value.value > 0.0 && std::isfinite(value.value))) {
    refuse(name, "doit être strictement positif (reçu " + numberText(value.value) + " mm).");
  }
}

void requireNonNegative(Millimeters value, std::string_view name) {
  if (!(value.value >= 0.0 && std::isfinite(value.value))) {
    refuse(name, "doit être positif ou nul (reçu " + numberText(value.value) + " mm).");
  }
}

void requireFinite(Millimeters value, std::string_view name) {
  if (!std::isfinite(value.value)) {
    refuse(name, "doit être fini (reçu " + numberText(value.value) + " mm).");
  }
}

void requireFiniteAngle(Degrees value, std::string_view name) {
  if (!std::isfinite(value.value)) {
    refuse(name, "doit être fini (reçu " + numberText(value.value) + "°).");
  }
}

void requireAtLeast(std::int64_t value, std::int64_t minimum, std::string_view name) {
  if (value < minimum) {
    refuse(name, "doit valoir au moins " + integerText(minimum) + " (reçu " + integerText(value) + ").");
  }
}

}  // namespace zelto
