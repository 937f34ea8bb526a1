#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// An upright cylinder with hemispherical ends on the Z axis, standing on a flat cut under its
// lower end. The printer profile changes nothing.
struct CapsuleShape : TemplateDefaults {
  struct Parameters {
    Millimeters diameter;  // of the cylinder and of its round ends
    Millimeters length;    // overall, both ends included, before the flat cut
    Millimeters flatCut;   // slab cut away under the lower end

    static constexpr auto fields() {
      return std::tuple(recordField("diameter", &Parameters::diameter), recordField("length", &Parameters::length),
                        recordField("flatCut", &Parameters::flatCut));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.capsule"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Capsule"; }
  static LocalizedText summary() { return "Cylindre à bouts hémisphériques"; }
  static std::string symbolName() { return "capsule"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
