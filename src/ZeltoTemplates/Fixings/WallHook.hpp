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

// A screw-on wall hook, one side outline extruded across its width: the plate against the wall in
// x = 0 rising along z, the arm along +x on z = 0 and a raised tip at its end, centred on y = 0.
struct WallHook : TemplateDefaults {
  struct Parameters {
    Millimeters width;        // along the wall
    Millimeters reach;        // from the wall to the tip's outer face
    Millimeters tipHeight;    // from the arm's underside
    Millimeters plateHeight;  // screwed to the wall
    Millimeters thickness;    // of plate, arm and tip
    std::int64_t holes;       // in the plate
    MetricSize screwSize;

    static constexpr auto fields() {
      return std::tuple(recordField("width", &Parameters::width), recordField("reach", &Parameters::reach),
                        recordField("tipHeight", &Parameters::tipHeight),
                        recordField("plateHeight", &Parameters::plateHeight),
                        recordField("thickness", &Parameters::thickness), recordField("holes", &Parameters::holes),
                        recordField("screwSize", &Parameters::screwSize, allMetricSizes));
    }

    // The screws' hole, nominal.
    Millimeters screwClearance() const;
    // The centres of the screw holes, lowest first. Callers bound `holes`.
    std::vector<double> holeHeights(const PrintProfile& profile) const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.hook"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Crochet mural"; }
  static LocalizedText summary() { return "Platine vissée, bras et ergot relevé"; }
  static std::string symbolName() { return "hanger"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Throws GeometryError named "holes" for a count outside 1...3 and named "diameter" when the
  // widened screw hole has no radius left.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
