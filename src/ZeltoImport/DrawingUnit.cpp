#include "ZeltoImport/DrawingUnit.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(DrawingUnit unit) {
  switch (unit) {
    case DrawingUnit::millimeter:
      return "mm";
    case DrawingUnit::centimeter:
      return "cm";
    case DrawingUnit::meter:
      return "m";
    case DrawingUnit::inch:
      return "in";
    case DrawingUnit::foot:
      return "ft";
    case DrawingUnit::pixel:
      return "px";
  }
  return "mm";
}

std::optional<DrawingUnit> drawingUnitFromRawValue(std::string_view text) {
  return caseFromRawValue(allDrawingUnits, text);
}

double millimeters(DrawingUnit unit) {
  switch (unit) {
    case DrawingUnit::millimeter:
      return 1.0;
    case DrawingUnit::centimeter:
      return 10.0;
    case DrawingUnit::meter:
      return 1000.0;
    case DrawingUnit::inch:
      return 25.4;
    case DrawingUnit::foot:
      return 304.8;
    case DrawingUnit::pixel:
      return 25.4 / 96.0;
  }
  return 1.0;
}

void to_json(nlohmann::json& json, DrawingUnit unit) { json = std::string(rawValue(unit)); }

void from_json(const nlohmann::json& json, DrawingUnit& unit) {
  unit = decodeRawValue(JsonReader(json), allDrawingUnits, "DrawingUnit");
}

}  // namespace zelto
