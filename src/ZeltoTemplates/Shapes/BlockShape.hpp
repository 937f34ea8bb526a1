#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A rectangular block or a cube whose four vertical edges may be rounded, centred on the Z axis
// and standing on z = 0.
struct BlockShape : TemplateDefaults {
  struct Parameters {
    Millimeters width;       // along X
    Millimeters depth;       // along Y
    Millimeters height;      // along Z
    Millimeters edgeRadius;  // of the four vertical edges; 0 keeps them sharp

    static constexpr auto fields() {
      return std::tuple(recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
                        recordField("height", &Parameters::height), recordField("edgeRadius", &Parameters::edgeRadius));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.box"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Pavé"; }
  static LocalizedText summary() { return "Pavé droit ou cube, arêtes arrondies au choix"; }
  static std::string symbolName() { return "cube"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
