#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Mechanisms/ShaftBore.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A wheel standing on its face on z = 0, centred on the Z axis: a rim, straight spokes and a hub
// bored for its shaft, with an optional half-round groove round the tread that holds an O-ring as
// a tyre. Spoke 0 runs along +y; the others follow counter-clockwise.
struct SpokedWheel {
  struct Parameters {
    Millimeters diameter;  // outside the rim, without the tyre
    Millimeters thickness;
    Millimeters rimThickness;  // radial
    std::int64_t spokes;
    Millimeters spokeWidth;
    Millimeters hubDiameter;
    bool tyreGroove;
    Millimeters tyreSize;  // the O-ring's cord diameter; kept, and ignored, without a groove
    ShaftProfile shaft;
    Millimeters bore;
    Millimeters flatDepth;

    static constexpr auto fields() {
      return std::tuple(
          recordField("diameter", &Parameters::diameter), recordField("thickness", &Parameters::thickness),
          recordField("rimThickness", &Parameters::rimThickness), recordField("spokes", &Parameters::spokes),
          recordField("spokeWidth", &Parameters::spokeWidth), recordField("hubDiameter", &Parameters::hubDiameter),
          recordField("tyreGroove", &Parameters::tyreGroove), recordField("tyreSize", &Parameters::tyreSize),
          recordField("shaft", &Parameters::shaft, allShaftProfiles), recordField("bore", &Parameters::bore),
          recordField("flatDepth", &Parameters::flatDepth));
    }

    ShaftBore shaftBore() const { return {shaft, bore, flatDepth}; }

    // Every rule in turn: spokes and rim against the nozzle, the hub inside the rim, the spokes
    // round the hub, the tyre's groove in the rim, then the bore's checks against the hub.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  struct Metrics {
    Millimeters outerRadius;
    Millimeters innerRadius;  // inside the rim, where the windows end
    Millimeters hubRadius;
    Millimeters halfSpoke;
    Millimeters grooveRadius;  // of the groove's section: the O-ring's, stretched into it
    double hubGap;             // radians of hub circle between two spokes; not above 0 when they meet
  };

  // The spoke counts the form offers; the builder refuses others.
  static constexpr std::int64_t fewestSpokes = 3;
  static constexpr std::int64_t mostSpokes = 12;

  static Metrics metrics(const Parameters& parameters);
  // The openings between the spokes, bounded by the spokes' edges, the rim and the hub: one
  // counter-clockwise contour per window, window k between spoke k and spoke k + 1. Callers bound
  // the spoke count and keep the spokes apart on the hub.
  static std::vector<Profile2D::Contour> windows(const Parameters& parameters);

  static TemplateID id() { return TemplateID("mech.wheel"); }
  static TemplateFamily family() { return TemplateFamily::mechanics; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Roue à rayons"; }
  static LocalizedText summary() { return "Roue à rayons avec moyeu, gorge de pneu en option"; }
  static std::string symbolName() { return "circle.hexagonpath"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The diameter, the thickness, the hub and the bore.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "spokes" for a count outside the form's range or spokes that meet
  // on the hub, "hubDiameter" for a hub that reaches the rim, "tyreSize" for a groove through the
  // rim or the tread, "bore" for a bore that reaches the windows, and the bore's own refusals.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
