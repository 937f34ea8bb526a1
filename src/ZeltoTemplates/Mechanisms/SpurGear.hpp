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

// An involute spur gear standing on its face on z = 0, centred on the Z axis, optionally with a hub
// on its top face. Teeth are thinned by the printer's fit clearance, so that two gears made here
// mesh at the standard centre distance m (z1 + z2) / 2 with a normal backlash of that clearance.
struct SpurGear {
  struct Parameters {
    std::int64_t teeth;
    Millimeters module_;  // "module" is a keyword at the start of a line in C++20
    Degrees pressureAngle;
    Millimeters thickness;  // the face width, along the axis
    ShaftProfile shaft;
    Millimeters bore;
    Millimeters flatDepth;
    bool hub;
    Millimeters hubDiameter;  // kept, and ignored, without a hub
    Millimeters hubHeight;    // above the teeth's top face

    static constexpr auto fields() {
      return std::tuple(
          recordField("teeth", &Parameters::teeth), recordField("module", &Parameters::module_),
          recordField("pressureAngle", &Parameters::pressureAngle), recordField("thickness", &Parameters::thickness),
          recordField("shaft", &Parameters::shaft, allShaftProfiles), recordField("bore", &Parameters::bore),
          recordField("flatDepth", &Parameters::flatDepth), recordField("hub", &Parameters::hub),
          recordField("hubDiameter", &Parameters::hubDiameter), recordField("hubHeight", &Parameters::hubHeight));
    }

    ShaftBore shaftBore() const { return {shaft, bore, flatDepth}; }

    // Every rule in turn: pointed teeth, a tip land finer than the nozzle, undercut at few teeth,
    // the bore's checks against the root circle, then the hub's wall and width.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The circles and the tooth's half angles, with the flanks already thinned for the clearance.
  struct Metrics {
    Millimeters pitchRadius;
    Millimeters baseRadius;
    Millimeters tipRadius;
    Millimeters rootRadius;
    Millimeters pitchThickness;  // the tooth's arc on the pitch circle
    double baseHalfAngle;        // radians, at and below the base circle
    double tipHalfAngle;         // radians
    Millimeters tipLand;         // 2 ra ψ(ra): not above zero for pointed teeth
  };

  // The tooth counts the form offers; the builder refuses others.
  static constexpr std::int64_t fewestTeeth = 8;
  static constexpr std::int64_t mostTeeth = 150;
  // Points along each flank, from its start to the tip circle.
  static constexpr std::int64_t flankPoints = 9;

  static Metrics metrics(const Parameters& parameters, const PrintProfile& profile);
  // The gear's section: one counter-clockwise contour, tooth 0 centred on +x. Callers bound the
  // tooth count.
  static Profile2D outline(const Parameters& parameters, const PrintProfile& profile);

  static TemplateID id() { return TemplateID("mech.gear"); }
  static TemplateFamily family() { return TemplateFamily::mechanics; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Engrenage droit"; }
  static LocalizedText summary() { return "Roue dentée à développante, module et nombre de dents au choix"; }
  static std::string symbolName() { return "gearshape"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Tip and pitch diameters, the thickness, the bore, and the hub's diameter and height.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "teeth" for a count outside the form's range or for pointed teeth,
  // named "bore" for a bore that reaches the root circle, and the bore's own refusals.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
