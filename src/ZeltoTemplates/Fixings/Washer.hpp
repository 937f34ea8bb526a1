#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A plain flat washer of the normal series for a metric screw, on the Z axis, standing on z = 0:
// the standard diameters, with the standard thickness or a chosen one.
struct Washer : TemplateDefaults {
  struct Parameters {
    MetricSize screwSize;    // sets both diameters
    bool standardThickness;  // the thickness of the standard, else `thickness`
    Millimeters thickness;

    static constexpr auto fields() {
      return std::tuple(recordField("screwSize", &Parameters::screwSize, allMetricSizes),
                        recordField("standardThickness", &Parameters::standardThickness),
                        recordField("thickness", &Parameters::thickness));
    }

    // The thickness the washer is built with.
    Millimeters effectiveThickness() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.washer"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Rondelle"; }
  static LocalizedText summary() { return "Rondelle plate ISO 7089, de M2 à M8"; }
  static std::string symbolName() { return "circle.circle.fill"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The nominal inner diameter across the top face.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
