#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A truncated cone between two diameters on the Z axis, standing on z = 0; it may widen upwards.
struct FrustumShape : TemplateDefaults {
  struct Parameters {
    Millimeters bottomDiameter;  // on the bed
    Millimeters topDiameter;
    Millimeters height;

    static constexpr auto fields() {
      return std::tuple(recordField("bottomDiameter", &Parameters::bottomDiameter),
                        recordField("topDiameter", &Parameters::topDiameter),
                        recordField("height", &Parameters::height));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.frustum"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Tronc de cône"; }
  static LocalizedText summary() { return "Cône coupé : deux diamètres et une hauteur"; }
  static std::string symbolName() { return "trapezoid.and.line.vertical"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The smaller diameter, on the face where it lies; none for a straight frustum.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
