#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// An open ring that snaps onto a tube running along Z: the bore a little smaller than the tube, the
// opening centred on +y with rounded lips, and an optional screw tab at -y; it stands on z = 0.
struct SnapClip : TemplateDefaults {
  struct Parameters {
    Millimeters tubeDiameter;  // measured outside of the tube
    Millimeters grip;          // taken off the bore's diameter
    Millimeters thickness;     // radial, of the ring
    Millimeters width;         // along the tube
    Degrees opening;           // angle of the gap
    bool mountingTab;
    MetricSize screwSize;  // of the tab

    static constexpr auto fields() {
      return std::tuple(recordField("tubeDiameter", &Parameters::tubeDiameter), recordField("grip", &Parameters::grip),
                        recordField("thickness", &Parameters::thickness), recordField("width", &Parameters::width),
                        recordField("opening", &Parameters::opening),
                        recordField("mountingTab", &Parameters::mountingTab),
                        recordField("screwSize", &Parameters::screwSize, allMetricSizes));
    }

    // The radius of the bore, grip taken off.
    Millimeters boreRadius() const;
    // The tab's screw hole, nominal.
    Millimeters screwClearance() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.clip"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Clip à pincer"; }
  static LocalizedText summary() { return "Anneau ouvert qui s'enclipse sur un tube"; }
  static std::string symbolName() { return "c.circle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The bore's diameter across the top.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "diameter" when the tab's widened hole has no radius left.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
