#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Storage/CompartmentGrid.hpp"

namespace zelto {

// An open tray of equal compartments for screws and small parts, centred on the origin and printed
// as it stands: a compartment box whose rows each have a cove along their front, a quarter-round
// fillet between the floor and the wall or divider in front, so that a finger sweeps the last
// screw out.
struct ScrewSorter {
  struct Parameters {
    Millimeters width;   // outer, along x
    Millimeters depth;   // outer, along y
    Millimeters height;  // outer, floor included
    std::int64_t columns;
    std::int64_t rows;
    Millimeters dividerThickness;
    bool scoop;
    Millimeters wallThickness;
    Millimeters floorThickness;

    static constexpr auto fields() {
      return std::tuple(
          recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
          recordField("height", &Parameters::height), recordField("columns", &Parameters::columns),
          recordField("rows", &Parameters::rows), recordField("dividerThickness", &Parameters::dividerThickness),
          recordField("scoop", &Parameters::scoop), recordField("wallThickness", &Parameters::wallThickness),
          recordField("floorThickness", &Parameters::floorThickness));
    }

    CompartmentGrid grid() const { return {width, depth, wallThickness, dividerThickness, columns, rows}; }
    // The radius of the coves.
    double coveRadius() const;
    // The front of row `row` (0 at the front wall).
    double rowFront(std::int64_t row) const;

    // Every rule that fails, in order; all are blocking.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("workshop.screws"); }
  static TemplateFamily family() { return TemplateFamily::workshop; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Range-vis"; }
  static LocalizedText summary() { return "Casiers à fond arrondi pour vis et petites pièces"; }
  static std::string symbolName() { return "square.grid.3x2"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The grid's floor, wall, compartments and dividers, and the first row's cove.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the first column of compartments.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "columns" for a count outside 1...10 and "rows" outside 1...8.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
