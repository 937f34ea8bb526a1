#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A hollow cylinder on the Z axis standing on z = 0, open, or closed underneath to make a pot.
struct TubeShape {
  struct Parameters {
    Millimeters outerDiameter;
    Millimeters wallThickness;  // of the wall, and of the bottom when there is one
    Millimeters height;         // bottom included
    bool closedBottom;          // a pot

    static constexpr auto fields() {
      return std::tuple(recordField("outerDiameter", &Parameters::outerDiameter),
                        recordField("wallThickness", &Parameters::wallThickness),
                        recordField("height", &Parameters::height),
                        recordField("closedBottom", &Parameters::closedBottom));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.tube"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Tube"; }
  static LocalizedText summary() { return "Cylindre creux, ouvert ou avec un fond"; }
  static std::string symbolName() { return "cylinder.split.1x2"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The wall at the top rim, and for a pot the bottom on the axis; nominal values.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the axis.
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) { return Millimeters::zero; }
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
