#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A right cone on the Z axis, its base on z = 0 and its apex up.
struct ConeShape : TemplateDefaults {
  struct Parameters {
    Millimeters diameter;  // of the base, on the bed
    Millimeters height;    // from the base to the apex

    static constexpr auto fields() {
      return std::tuple(recordField("diameter", &Parameters::diameter), recordField("height", &Parameters::height));
    }

    // No rule of its own: every diameter and height of the form builds.
    std::vector<ValidationIssue> validationIssues(const PrintProfile&) const { return {}; }
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.cone"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Cône"; }
  static LocalizedText summary() { return "Cône droit, pointe en haut"; }
  static std::string symbolName() { return "cone"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
