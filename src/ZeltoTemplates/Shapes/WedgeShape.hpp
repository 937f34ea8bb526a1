#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A ramp whose section is a right triangle: the run along Y, the width along X, the tall back face
// at y = −length/2 and a front lip two layers tall, centred in X and Y and standing on z = 0.
struct WedgeShape : TemplateDefaults {
  struct Parameters {
    Millimeters length;  // run of the ramp, along Y
    Millimeters width;   // across the ramp, along X
    Millimeters height;  // of the back face

    static constexpr auto fields() {
      return std::tuple(recordField("length", &Parameters::length), recordField("width", &Parameters::width),
                        recordField("height", &Parameters::height));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.wedge"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Coin"; }
  static LocalizedText summary() { return "Rampe en triangle rectangle"; }
  static std::string symbolName() { return "righttriangle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
