#include "ZeltoGeometry/MetricSize.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ZeltoFoundation/RawValueEnum.hpp"

namespace zelto {

namespace {

struct MetricSizeRow {
  std::string_view name;
  double nominalDiameter;
};

// In the order of the enumeration.
constexpr std::array<MetricSizeRow, allMetricSizes.size()> rows{{
    {"M2", 2.0},
    {"M2.5", 2.5},
    {"M3", 3.0},
    {"M4", 4.0},
    {"M5", 5.0},
    {"M6", 6.0},
    {"M8", 8.0},
}};

const MetricSizeRow& rowOf(MetricSize size) { return rows.at(static_cast<std::size_t>(size)); }

}  // namespace

std::string_view rawValue(MetricSize size) { return rowOf(size).name; }

std::optional<MetricSize> metricSizeFromRawValue(std::string_view text) {
  return caseFromRawValue(allMetricSizes, text);
}

Millimeters nominalDiameter(MetricSize size) { return Millimeters(rowOf(size).nominalDiameter); }

void to_json(nlohmann::json& json, MetricSize size) { json = rawValue(size); }

void from_json(const nlohmann::json& json, MetricSize& size) {
  size = decodeRawValue(JsonReader(json), allMetricSizes, "MetricSize");
}

}  // namespace zelto
