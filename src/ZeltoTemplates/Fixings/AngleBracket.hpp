#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// An L-shaped bracket: a leg flat on the bed along +Y from y = 0 and an upright leg along +Z, both
// across X centred on 0, each with a row of clearance holes on its centre line, and optionally two
// triangular gussets in the inner corner, flush with the side edges.
struct AngleBracket : TemplateDefaults {
  struct Parameters {
    Millimeters width;          // of both legs, along X
    Millimeters horizontalLeg;  // along Y
    Millimeters verticalLeg;    // along Z
    Millimeters thickness;      // of both legs
    std::int64_t holesPerLeg;
    MetricSize screwSize;
    bool gussets;

    static constexpr auto fields() {
      return std::tuple(
          recordField("width", &Parameters::width), recordField("horizontalLeg", &Parameters::horizontalLeg),
          recordField("verticalLeg", &Parameters::verticalLeg), recordField("thickness", &Parameters::thickness),
          recordField("holesPerLeg", &Parameters::holesPerLeg),
          recordField("screwSize", &Parameters::screwSize, allMetricSizes),
          recordField("gussets", &Parameters::gussets));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the form offers; the builder refuses others.
  static constexpr std::int64_t mostHolesPerLeg = 4;

  static TemplateID id() { return TemplateID("fixing.bracket"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Équerre"; }
  static LocalizedText summary() { return "Deux ailes percées, goussets de renfort"; }
  static std::string symbolName() { return "angle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The medium-series clearance of a screw size.
  static Millimeters clearance(MetricSize size);
  // Distances of a leg's holes from the corner's outer face, for a leg of `length`.
  static std::vector<double> holePositions(const Parameters& parameters, Millimeters length,
                                           const PrintProfile& profile);
  // min(legs) × 0.6 − thickness; gussets are added only when it exceeds the thickness.
  static Millimeters gussetSize(const Parameters& parameters);
  // Throws GeometryError named "holesPerLeg" for a count outside 0...4.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
