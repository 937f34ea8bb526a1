#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "ZeltoGeometry/Units.hpp"

namespace zelto {

// The metric screw sizes that parts are sized against. There is no M7 and nothing above M8.
enum class MetricSize { m2, m2_5, m3, m4, m5, m6, m8 };

// Every size, smallest first.
inline constexpr std::array<MetricSize, 7> allMetricSizes{
    MetricSize::m2, MetricSize::m2_5, MetricSize::m3, MetricSize::m4, MetricSize::m5, MetricSize::m6, MetricSize::m8,
};

// The size's name as users write it: "M2", "M2.5" ... "M8".
std::string_view rawValue(MetricSize size);

// The size whose name is exactly `text` (case-sensitive, a point as the decimal separator), or
// nothing.
std::optional<MetricSize> metricSizeFromRawValue(std::string_view text);

// The nominal major diameter of the thread (2 mm for M2).
Millimeters nominalDiameter(MetricSize size);

// JSON: the name as a string; any other string fails to decode.
void to_json(nlohmann::json& json, MetricSize size);
void from_json(const nlohmann::json& json, MetricSize& size);

}  // namespace zelto
