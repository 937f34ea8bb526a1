#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A thin-walled funnel on the Z axis, printed mouth down: a cone from the mouth at z = 0 to the
// spout, then the straight spout, one revolution of the wall's section, on an optional flat rim that
// holds it to the bed. Optional vent ribs along the spout keep a gap in a bottle's neck for the air
// to escape; an optional tab on the rim, along +x, hangs it up. Also a conical reducer between two
// pipe sizes.
struct Funnel {
  struct Parameters {
    Millimeters diameter;  // outer, at the mouth
    Millimeters coneHeight;
    Millimeters spoutDiameter;  // outer
    Millimeters spoutLength;
    Millimeters wallThickness;  // horizontal, as the slicer lays it
    bool rim;
    bool ventRibs;
    bool hangingTab;

    static constexpr auto fields() {
      return std::tuple(
          recordField("diameter", &Parameters::diameter), recordField("coneHeight", &Parameters::coneHeight),
          recordField("spoutDiameter", &Parameters::spoutDiameter),
          recordField("spoutLength", &Parameters::spoutLength),
          recordField("wallThickness", &Parameters::wallThickness), recordField("rim", &Parameters::rim),
          recordField("ventRibs", &Parameters::ventRibs), recordField("hangingTab", &Parameters::hangingTab));
    }

    // The cone's lean from the axis, in degrees.
    double halfAngle() const;

    // Every rule that fails, in order.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("home.funnel"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Entonnoir"; }
  static LocalizedText summary() { return "Cône et douille à paroi fine, imprimé ouverture en bas"; }
  static std::string symbolName() { return "drop"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Mouth and spout diameters, the wall across the spout and the cone's height.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the axis.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
