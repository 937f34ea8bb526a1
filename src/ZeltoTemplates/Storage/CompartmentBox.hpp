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

// An open box with rounded vertical corners, split into a grid of compartments by full-height
// dividers, with an optional label holder on the front face (-y): a frame standing proud of the
// face on a 45° wedge, into which a label slides from the top and shows through a window.
struct CompartmentBox {
  struct Parameters {
    Millimeters width;   // outer, along x
    Millimeters depth;   // outer, along y; the label holder is on the front, at -y
    Millimeters height;  // outer, floor included
    Millimeters wallThickness;
    Millimeters floorThickness;
    Millimeters cornerRadius;  // of the vertical corners
    std::int64_t columns;      // compartments along x
    std::int64_t rows;         // compartments along y
    Millimeters dividerThickness;
    bool labelHolder;
    Millimeters labelWidth;  // of the label that slides in
    Millimeters labelHeight;
    Millimeters labelSlotGap;  // depth of the slot between the front face and the holder's plate

    static constexpr auto fields() {
      return std::tuple(
          recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
          recordField("height", &Parameters::height), recordField("wallThickness", &Parameters::wallThickness),
          recordField("floorThickness", &Parameters::floorThickness),
          recordField("cornerRadius", &Parameters::cornerRadius), recordField("columns", &Parameters::columns),
          recordField("rows", &Parameters::rows), recordField("dividerThickness", &Parameters::dividerThickness),
          recordField("labelHolder", &Parameters::labelHolder), recordField("labelWidth", &Parameters::labelWidth),
          recordField("labelHeight", &Parameters::labelHeight), recordField("labelSlotGap", &Parameters::labelSlotGap));
    }

    CompartmentGrid grid() const { return {width, depth, wallThickness, dividerThickness, columns, rows}; }

    // Every rule that holds, in order; all are blocking.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the form offers; the builder refuses others.
  static constexpr std::int64_t mostCompartments = 12;

  static TemplateID id() { return TemplateID("box.compartments"); }
  static TemplateFamily family() { return TemplateFamily::boxes; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Boîte à compartiments"; }
  static LocalizedText summary() { return "Grille de compartiments et porte-étiquette"; }
  static std::string symbolName() { return "square.split.2x2"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Floor, wall, then a compartment and a divider of the grid.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the first column of compartments, never on a divider.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "columns" or "rows" for a count outside 1...12, and named
  // "labelHeight" for a label holder that would start below the bed.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

 private:
  // The label holder, standing in front of the front face and centred on the box's height.
  static Solid labelHolderFrame(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
