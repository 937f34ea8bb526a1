#include "ZeltoApp/Core/DisplayUnit.hpp"

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(DisplayUnit unit) {
  switch (unit) {
    case DisplayUnit::millimeters:
      return "millimeters";
    case DisplayUnit::inches:
      return "inches";
  }
  return "millimeters";
}

std::optional<DisplayUnit> displayUnitFromRawValue(std::string_view rawValue) {
  return caseFromRawValue(allDisplayUnits, rawValue);
}

DisplayUnit currentDisplayUnit(std::optional<std::string_view> storedText, bool localeUsesUSMeasurement) {
  if (storedText) {
    if (std::optional<DisplayUnit> stored = displayUnitFromRawValue(*storedText)) {
      return *stored;
    }
  }
  return localeUsesUSMeasurement ? DisplayUnit::inches : DisplayUnit::millimeters;
}

}  // namespace zelto
