#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/ClearanceSeries.hpp"
#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A standoff for one metric screw: a round, square or hexagonal prism on the Z axis, standing on
// its end face on z = 0, pierced end to end by the screw's clearance hole.
struct Spacer : TemplateDefaults {
  enum class Shape { round, square, hexagon };
  static constexpr std::array<Shape, 3> allShapes{Shape::round, Shape::square, Shape::hexagon};

  struct Parameters {
    Shape shape;
    Millimeters outerSize;  // diameter, side or width across flats
    Millimeters height;     // along the axis
    MetricSize screwSize;
    ClearanceSeries clearanceSeries;

    static constexpr auto fields() {
      return std::tuple(recordField("shape", &Parameters::shape, allShapes),
                        recordField("outerSize", &Parameters::outerSize), recordField("height", &Parameters::height),
                        recordField("screwSize", &Parameters::screwSize, allMetricSizes),
                        recordField("clearanceSeries", &Parameters::clearanceSeries, allClearanceSeries));
    }

    // The nominal clearance hole of the screw in the chosen series.
    Millimeters holeDiameter() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.spacer"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Entretoise"; }
  static LocalizedText summary() { return "Ronde, carrée ou hexagonale, de M2 à M8"; }
  static std::string symbolName() { return "circle.circle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

// "round", "square" or "hexagon".
std::string_view rawValue(Spacer::Shape shape);

}  // namespace zelto
