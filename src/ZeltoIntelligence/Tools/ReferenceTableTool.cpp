#include "ZeltoIntelligence/Tools/ReferenceTableTool.hpp"

#include <string_view>
#include <vector>

#include "ZeltoGeometry/ReferenceTables.hpp"
#include "ZeltoIntelligence/Prompts/PromptText.hpp"

namespace zelto {

namespace {

// The property's text; empty when the model left it out or gave another type, which the answer
// then treats like any unknown text.
std::string textOf(const GeneratedContent& arguments, std::string_view property) {
  const auto& json = arguments.json();
  if (!json.is_object()) return {};
  const auto member = json.find(property);
  return member != json.end() && member->is_string() ? member->get<std::string>() : std::string();
}

std::string millimetres(Millimeters length) { return promptNumber(length.value) + " mm"; }

}  // namespace

GenerationSchema ReferenceTableTool::parameters() const {
  std::vector<std::string> sizes;
  for (MetricSize size : allMetricSizes) sizes.emplace_back(rawValue(size));
  return GenerationSchema::object(
      "Arguments", "",
      {{"table", "Table à consulter",
        GenerationSchema::stringChoice({"clearanceHole", "heatSetInsertHole", "coarsePitch"})},
       {"size", "Taille de vis", GenerationSchema::stringChoice(std::move(sizes))}});
}

std::string ReferenceTableTool::call(const GeneratedContent& arguments) {
  const std::optional<MetricSize> size = metricSizeFromRawValue(textOf(arguments, "size"));
  if (!size) return "Taille inconnue.";
  const std::string sizeName(rawValue(*size));
  const std::string table = textOf(arguments, "table");
  if (table == "clearanceHole") {
    return "Trou de passage " + sizeName + " (ISO 273) : fin " +
           millimetres(ReferenceTables::clearanceHole(*size, ClearanceSeries::fine)) + ", moyen " +
           millimetres(ReferenceTables::clearanceHole(*size, ClearanceSeries::medium)) + ", large " +
           millimetres(ReferenceTables::clearanceHole(*size, ClearanceSeries::coarse)) + ".";
  }
  if (table == "heatSetInsertHole") {
    const HeatSetInsertHole hole = ReferenceTables::heatSetInsertHole(*size);
    return "Insert " + sizeName + " : trou de " + millimetres(hole.holeDiameter) + ", profondeur " +
           millimetres(hole.insertLength) + ", paroi minimale " + millimetres(hole.minimumWallThickness) + ".";
  }
  return "Pas gros " + sizeName + " (ISO 261) : " + millimetres(ReferenceTables::coarsePitch(*size)) + ".";
}

}  // namespace zelto
