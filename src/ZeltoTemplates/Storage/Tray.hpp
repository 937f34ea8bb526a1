#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A flat open tray with rounded vertical corners and a low rim, printed on its floor, with an
// optional oblong finger slot through each of the two end walls (at x = ±width/2).
struct Tray {
  struct Parameters {
    Millimeters width;      // outer, along x; the finger slots are in the walls at its ends
    Millimeters depth;      // outer, along y
    Millimeters rimHeight;  // total, floor included
    Millimeters wallThickness;
    Millimeters floorThickness;
    Millimeters cornerRadius;  // of the vertical corners
    bool handles;              // whether the finger slots are cut

    static constexpr auto fields() {
      return std::tuple(
          recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
          recordField("rimHeight", &Parameters::rimHeight), recordField("wallThickness", &Parameters::wallThickness),
          recordField("floorThickness", &Parameters::floorThickness),
          recordField("cornerRadius", &Parameters::cornerRadius), recordField("handles", &Parameters::handles));
    }

    // At most one issue: the first rule that fails.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("storage.tray"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Plateau"; }
  static LocalizedText summary() { return "Plateau à rebord, poignées en fente"; }
  static std::string symbolName() { return "tray"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The wall across the section and the floor.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the middle of the tray.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
