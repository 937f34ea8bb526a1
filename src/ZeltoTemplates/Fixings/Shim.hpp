#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A flat or tapered shim lying on z = 0: x along its length (thick end at -x, thin end at +x),
// y across, with an optional screw slot open at the thick end that reaches the middle.
struct Shim : TemplateDefaults {
  struct Parameters {
    Millimeters length;  // from the thick end to the thin end
    Millimeters width;
    Millimeters thickEnd;
    Millimeters thinEnd;  // equal to `thickEnd` for a flat shim
    bool slot;
    MetricSize screwSize;  // the screw the slot lets through

    static constexpr auto fields() {
      return std::tuple(recordField("length", &Parameters::length), recordField("width", &Parameters::width),
                        recordField("thickEnd", &Parameters::thickEnd), recordField("thinEnd", &Parameters::thinEnd),
                        recordField("slot", &Parameters::slot),
                        recordField("screwSize", &Parameters::screwSize, allMetricSizes));
    }

    // The slot's width: the coarse clearance of the screw.
    Millimeters slotWidth() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.shim"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Cale"; }
  static LocalizedText summary() { return "Cale plate ou en pente, fente de vis au choix"; }
  static std::string symbolName() { return "triangle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The thickness at each end, the thin end only when the shim is tapered.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError for a thickness that is not strictly positive.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
