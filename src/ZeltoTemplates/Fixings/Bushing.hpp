#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A plain bushing on the Z axis: a sleeve bored for a shaft, optionally with a flange at its lower
// end; it stands on that end (the flange's underside) on z = 0.
struct Bushing : TemplateDefaults {
  struct Parameters {
    Millimeters innerDiameter;  // of the bore, the shaft's
    Millimeters outerDiameter;  // of the sleeve
    Millimeters height;         // overall, flange included
    bool flange;
    Millimeters flangeDiameter;  // kept, and ignored, without a flange
    Millimeters flangeThickness;

    static constexpr auto fields() {
      return std::tuple(recordField("innerDiameter", &Parameters::innerDiameter),
                        recordField("outerDiameter", &Parameters::outerDiameter),
                        recordField("height", &Parameters::height), recordField("flange", &Parameters::flange),
                        recordField("flangeDiameter", &Parameters::flangeDiameter),
                        recordField("flangeThickness", &Parameters::flangeThickness));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.bushing"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Bague"; }
  static LocalizedText summary() { return "Douille d'axe, avec ou sans collerette"; }
  static std::string symbolName() { return "circle.dotted.circle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The nominal bore across the top face, and the flange's thickness at its rim.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
