#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace zelto {

// How loosely a clearance hole fits its screw.
enum class ClearanceSeries { fine, medium, coarse };

// Every series, tightest first.
inline constexpr std::array<ClearanceSeries, 3> allClearanceSeries{ClearanceSeries::fine, ClearanceSeries::medium,
                                                                   ClearanceSeries::coarse};

// "fine", "medium" or "coarse".
std::string_view rawValue(ClearanceSeries series);

// The series whose name is exactly `text`, or nothing.
std::optional<ClearanceSeries> clearanceSeriesFromRawValue(std::string_view text);

// JSON: the name as a string; any other string fails to decode.
void to_json(nlohmann::json& json, ClearanceSeries series);
void from_json(const nlohmann::json& json, ClearanceSeries& series);

}  // namespace zelto
