#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Fixings/TubeSection.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// An end plug for a round or square tube: a collar on z = 0 that stays outside, and standing on it a
// straight insert that enters the bore with the fit clearance, hollowed from its free end if asked.
struct TubePlug : TemplateDefaults {
  using Shape = TubeSection;

  struct Parameters {
    Shape shape;
    Millimeters innerSize;     // measured bore of the tube, diameter or side
    Millimeters insertDepth;   // the part that enters the tube
    Millimeters capSize;       // the collar, diameter or side
    Millimeters capThickness;  // the collar
    bool hollow;

    static constexpr auto fields() {
      return std::tuple(
          recordField("shape", &Parameters::shape, allTubeSections), recordField("innerSize", &Parameters::innerSize),
          recordField("insertDepth", &Parameters::insertDepth), recordField("capSize", &Parameters::capSize),
          recordField("capThickness", &Parameters::capThickness), recordField("hollow", &Parameters::hollow));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.plug"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Bouchon de tube"; }
  static LocalizedText summary() { return "Embout rond ou carré, avec collerette"; }
  static std::string symbolName() { return "circle.bottomhalf.filled"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Throws GeometryError named "width" when the fit clearance reaches the tube's inner size.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
