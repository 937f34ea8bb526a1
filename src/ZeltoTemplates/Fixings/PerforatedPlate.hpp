#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A flat plate with rounded corners pierced by a regular grid of holes, each optionally
// countersunk at 90° for flat-head screws, centred on the origin and standing on z = 0.
struct PerforatedPlate : TemplateDefaults {
  struct Parameters {
    Millimeters width;
    Millimeters depth;
    Millimeters thickness;
    Millimeters cornerRadius;
    std::int64_t columns;  // holes along x
    std::int64_t rows;     // holes along y
    Millimeters spacing;   // between neighbouring centres, both ways
    Millimeters holeDiameter;
    bool countersunk;
    Millimeters headDiameter;  // of the countersink at the top face

    static constexpr auto fields() {
      return std::tuple(
          recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
          recordField("thickness", &Parameters::thickness), recordField("cornerRadius", &Parameters::cornerRadius),
          recordField("columns", &Parameters::columns), recordField("rows", &Parameters::rows),
          recordField("spacing", &Parameters::spacing), recordField("holeDiameter", &Parameters::holeDiameter),
          recordField("countersunk", &Parameters::countersunk), recordField("headDiameter", &Parameters::headDiameter));
    }

    // The width of one hole at the top face: the countersink's when there is one.
    Millimeters topHoleWidth() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("plate.perforated"); }
  static TemplateFamily family() { return TemplateFamily::plates; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Plaque percée"; }
  static LocalizedText summary() { return "Grille de trous, fraisage optionnel"; }
  static std::string symbolName() { return "circle.grid.3x3"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // On the top face: the first hole's distances to the left and front edges, the countersink's
  // diameter, and the spacing repeated along each row and column.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError for counts outside the form's range, before any allocation, and the
  // kernel's errors for measures it refuses.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

  // The bevel of the bottom edges: the profile's edge radius, kept within a third of the plate and
  // half the corner radius, below the countersinks, and within the material around the holes.
  static Millimeters bottomChamfer(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
