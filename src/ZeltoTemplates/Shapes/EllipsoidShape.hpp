#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A ball stretched to three diameters, centred on the Z axis and standing on a flat cut under it.
// The printer profile changes nothing.
struct EllipsoidShape : TemplateDefaults {
  struct Parameters {
    Millimeters width;    // diameter along X
    Millimeters depth;    // diameter along Y
    Millimeters height;   // diameter along Z, before the flat cut
    Millimeters flatCut;  // slab cut away underneath

    static constexpr auto fields() {
      return std::tuple(recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
                        recordField("height", &Parameters::height), recordField("flatCut", &Parameters::flatCut));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.ellipsoid"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Ellipsoïde"; }
  static LocalizedText summary() { return "Sphère étirée selon trois diamètres"; }
  static std::string symbolName() { return "oval"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
