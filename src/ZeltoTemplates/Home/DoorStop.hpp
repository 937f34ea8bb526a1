#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A wedge that slides under a door, lying on its base: the ramp rises along +y from a thin nose at
// the front to a flat top at the back, with an optional vertical hole through the flat top to hang
// it on a hook.
struct DoorStop {
  struct Parameters {
    Millimeters length;  // of the ramp, along y
    Millimeters width;   // along x
    Millimeters height;  // of the flat top
    bool hole;
    Millimeters holeDiameter;

    static constexpr auto fields() {
      return std::tuple(recordField("length", &Parameters::length), recordField("width", &Parameters::width),
                        recordField("height", &Parameters::height), recordField("hole", &Parameters::hole),
                        recordField("holeDiameter", &Parameters::holeDiameter));
    }

    // The height of the front edge.
    double nose() const;
    // The depth of the flat top, wide enough around the hole when there is one.
    double flatTop() const;
    // The ramp's slope, in degrees.
    double slope() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("home.doorstop"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Butée de porte"; }
  static LocalizedText summary() { return "Cale en pente à glisser sous la porte"; }
  static std::string symbolName() { return "door.left.hand.open"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Height, length and, with the hole, its diameter.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the ramp's profile and the hole.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
