// The screw reference answers: clearance holes, heat-set insert holes and coarse pitches by size.

#include <string>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"

namespace zelto {

namespace {

std::string sizeNames() {
  std::string names;
  for (const MetricSize size : allMetricSizes) {
    names += (names.empty() ? "" : ", ") + std::string(rawValue(size));
  }
  return names;
}

}  // namespace

std::optional<MetricSize> ZeltoToolbox::metricSize(std::string_view name) { return metricSizeFromRawValue(name); }

ToolResult ZeltoToolbox::lookupReference(const JSON& arguments) {
  const JSON* sizeArgument = arguments["size"];
  const std::string* sizeName = sizeArgument != nullptr ? sizeArgument->string() : nullptr;
  const std::optional<MetricSize> size = sizeName != nullptr ? metricSize(*sizeName) : std::nullopt;
  if (!size) {
    return ToolResult::refusal("size must be one of " + sizeNames() + ".");
  }
  const JSON* tableArgument = arguments["table"];
  const std::string* table = tableArgument != nullptr ? tableArgument->string() : nullptr;
  const std::string name(rawValue(*size));
  std::string text;
  if (table != nullptr && *table == "clearanceHole") {
    text = name + " clearance hole (ISO 273): fine " +
           millimetreText(ReferenceTables::clearanceHole(*size, ClearanceSeries::fine).value) + ", medium " +
           millimetreText(ReferenceTables::clearanceHole(*size, ClearanceSeries::medium).value) + ", coarse " +
           millimetreText(ReferenceTables::clearanceHole(*size, ClearanceSeries::coarse).value) + ".";
  } else if (table != nullptr && *table == "heatSetInsertHole") {
    const HeatSetInsertHole hole = ReferenceTables::heatSetInsertHole(*size);
    text = name + " heat-set insert: hole " + millimetreText(hole.holeDiameter.value) + ", depth " +
           millimetreText(hole.insertLength.value) + ", minimum wall " +
           millimetreText(hole.minimumWallThickness.value) + ".";
  } else if (table != nullptr && *table == "coarsePitch") {
    text = name + " coarse pitch (ISO 261): " + millimetreText(ReferenceTables::coarsePitch(*size).value) + ".";
  } else {
    return ToolResult::refusal("table must be clearanceHole, heatSetInsertHole or coarsePitch.");
  }
  return ToolResult(std::move(text), std::nullopt, false);
}

}  // namespace zelto
