#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A flat ring: a disc pierced in its centre, on the Z axis and standing on z = 0.
struct FlatRingShape : TemplateDefaults {
  struct Parameters {
    Millimeters outerDiameter;
    Millimeters innerDiameter;  // of the central hole, before hole compensation
    Millimeters thickness;      // along Z

    static constexpr auto fields() {
      return std::tuple(recordField("outerDiameter", &Parameters::outerDiameter),
                        recordField("innerDiameter", &Parameters::innerDiameter),
                        recordField("thickness", &Parameters::thickness));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.ring"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Anneau plat"; }
  static LocalizedText summary() { return "Disque percé : deux diamètres et une épaisseur"; }
  static std::string symbolName() { return "smallcircle.circle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The nominal hole across the top face.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
