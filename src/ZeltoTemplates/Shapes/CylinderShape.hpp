#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A full cylinder (rod, disc or stud) on the Z axis, standing on z = 0.
struct CylinderShape : TemplateDefaults {
  struct Parameters {
    Millimeters diameter;
    Millimeters height;  // along Z, or the length of a rod

    static constexpr auto fields() {
      return std::tuple(recordField("diameter", &Parameters::diameter), recordField("height", &Parameters::height));
    }

    // No rule of its own: every diameter and height of the form builds.
    std::vector<ValidationIssue> validationIssues(const PrintProfile&) const { return {}; }
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.cylinder"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Cylindre"; }
  static LocalizedText summary() { return "Cylindre plein : tige, disque ou plot"; }
  static std::string symbolName() { return "cylinder"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
