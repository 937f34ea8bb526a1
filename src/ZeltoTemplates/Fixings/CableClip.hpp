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

// A screw-on clip over one to six cables side by side: one arch per cable, a tab with the screw
// hole before the first and a short foot after the last. It stands on one edge of its band
// (z from 0 to the width), the arches in the XY plane and the mounting face on y = 0.
struct CableClip : TemplateDefaults {
  struct Parameters {
    Millimeters cableDiameter;  // of one cable
    std::int64_t cableCount;    // one arch each
    Millimeters thickness;      // of the arches, the tab and the foot
    Millimeters width;          // of the band, along the cables
    MetricSize screwSize;

    static constexpr auto fields() {
      return std::tuple(recordField("cableDiameter", &Parameters::cableDiameter),
                        recordField("cableCount", &Parameters::cableCount),
                        recordField("thickness", &Parameters::thickness), recordField("width", &Parameters::width),
                        recordField("screwSize", &Parameters::screwSize, allMetricSizes));
    }

    // The screw's medium clearance hole.
    Millimeters holeDiameter() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the form offers; the builder refuses others.
  static constexpr std::int64_t mostCables = 6;

  static TemplateID id() { return TemplateID("fixing.cableclip"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Serre-câble"; }
  static LocalizedText summary() { return "Arceaux pour un ou plusieurs câbles, une vis"; }
  static std::string symbolName() { return "cable.connector"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
