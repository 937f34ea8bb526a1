#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A ball on the Z axis standing on a flat cut under it, or a dome standing on its own flat face.
// The printer profile changes nothing.
struct SphereShape : TemplateDefaults {
  struct Parameters {
    Millimeters diameter;
    bool hemisphere;      // keep the upper half only: a dome
    Millimeters flatCut;  // slab cut away under the ball; not used by a dome

    static constexpr auto fields() {
      return std::tuple(recordField("diameter", &Parameters::diameter),
                        recordField("hemisphere", &Parameters::hemisphere),
                        recordField("flatCut", &Parameters::flatCut));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.sphere"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Sphère"; }
  static LocalizedText summary() { return "Boule avec méplat, ou dôme"; }
  static std::string symbolName() { return "circle.fill"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
