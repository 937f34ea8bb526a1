#include "ZeltoGeometry/ClearanceSeries.hpp"

#include <nlohmann/json.hpp>

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

std::string_view rawValue(ClearanceSeries series) {
  switch (series) {
    case ClearanceSeries::fine:
      return "fine";
    case ClearanceSeries::medium:
      return "medium";
    case ClearanceSeries::coarse:
      return "coarse";
  }
  return "";
}

std::optional<ClearanceSeries> clearanceSeriesFromRawValue(std::string_view text) {
  return caseFromRawValue(allClearanceSeries, text);
}

void to_json(nlohmann::json& json, ClearanceSeries series) { json = rawValue(series); }

void from_json(const nlohmann::json& json, ClearanceSeries& series) {
  series = decodeRawValue(JsonReader(json), allClearanceSeries, "ClearanceSeries");
}

}  // namespace zelto
