#include "ZeltoTemplates/Storage/GridfinityLabel.hpp"

#include <algorithm>
#include <string>

#include "ZeltoFoundation/ClosedRange.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/SolidFeatureKinds.hpp"
#include "ZeltoGeometry/Tessellation.hpp"
#include "ZeltoTemplates/Building/ScrewSizeOptions.hpp"
#include "ZeltoTemplates/Storage/GridfinityGrid.hpp"

namespace zelto {

namespace {

using Kind = ParameterField::Kind;
using Grid = GridfinityGrid;

constexpr ClosedRange<std::int64_t> labelUnits{1, 8};
constexpr double labelCornerRadius = 1;
constexpr double widthPlay = 1;
constexpr double depthPlay = 0.5;
constexpr double largestTextSize = 8;
constexpr const char* blankMarking = "none";
constexpr const char* fontName = "Avenir-Heavy";

}  // namespace

std::optional<std::string> GridfinityLabel::Parameters::engravedText() const {
  if (metricSizeFromRawValue(marking).has_value()) {
    return marking;
  }
  return std::nullopt;
}

ParameterSchema GridfinityLabel::schema() {
  const char* binSection = "Bac";
  const char* labelSection = "Étiquette";
  std::vector<ChoiceOption> markings{ChoiceOption(blankMarking, "Vierge")};
  for (ChoiceOption& size : screwSizeOptions()) {
    markings.push_back(std::move(size));
  }
  return ParameterSchema({
      ParameterField("unitsX", "Cases en largeur", "Largeur du bac, en cases de 42 mm.", Kind::integer(labelUnits, 2),
                     binSection),
      ParameterField("wallThickness", "Épaisseur de paroi", "Épaisseur des parois du bac.",
                     Kind::length({0.8, 2.6}, 0.1, 1.2), binSection),
      ParameterField("tabDepth", "Profondeur de l'étiquette", "Profondeur du rebord porte-étiquette du bac.",
                     Kind::length({5, 30}, 0.5, 12), binSection),
      ParameterField("thickness", "Épaisseur", "Épaisseur de l'étiquette.", Kind::length({0.6, 3}, 0.1, 1.2),
                     labelSection),
      ParameterField("marking", "Marquage", "Étiquette vierge, ou taille de vis gravée.",
                     Kind::choice(std::move(markings), blankMarking), labelSection),
  });
}

std::vector<GridfinityLabel::Parameters> GridfinityLabel::examples() {
  return {{2, 1.2, 12, 1.2, blankMarking},
          {1, 1.2, 12, 1.2, "M3"},
          {4, 1.2, 14, 1.6, "M5"},
          {3, 1.6, 10, 0.8, blankMarking}};
}

std::vector<ValidationIssue> GridfinityLabel::Parameters::validationIssues(const PrintProfile&) const {
  if (engravedText().has_value() && thickness < 1) {
    return {{"thickness", "Étiquette trop fine pour une gravure de 0,6 mm.", ValidationIssue::Severity::blocking}};
  }
  return {};
}

LocalizedText GridfinityLabel::shortDescription(const Parameters& parameters) {
  if (const std::optional<std::string> text = parameters.engravedText()) {
    return LocalizedText("Étiquette Gridfinity %lld cases, %@", {std::to_string(parameters.unitsX), *text});
  }
  return LocalizedText("Étiquette Gridfinity %lld cases, vierge", {std::to_string(parameters.unitsX)});
}

double GridfinityLabel::plateWidth(const Parameters& parameters) {
  return static_cast<double>(parameters.unitsX) * Grid::pitch - Grid::outlineClearance -
         2 * parameters.wallThickness.value - widthPlay;
}

double GridfinityLabel::plateDepth(const Parameters& parameters) { return parameters.tabDepth.value - depthPlay; }

double GridfinityLabel::textSize(const Parameters& parameters) {
  return std::min(0.6 * plateDepth(parameters), largestTextSize);
}

Solid GridfinityLabel::makeSolid(const Parameters& parameters, const PrintProfile&) {
  Grid::requireUnits(parameters.unitsX, "unitsX");
  const Profile2D outline = Profile2D::roundedRectangle(plateWidth(parameters), plateDepth(parameters),
                                                        labelCornerRadius, Tessellation::standard);
  const Solid plate = Solid::extrude(outline, parameters.thickness);
  const std::optional<std::string> text = parameters.engravedText();
  if (!text) {
    return plate;
  }
  return plate.addingText(*text, TextStyle::engraved, Point2D{0, 0}, textSize(parameters), engravingDepth, Degrees(0.0),
                          fontName, Tessellation::standard);
}

}  // namespace zelto
