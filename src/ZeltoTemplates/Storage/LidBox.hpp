#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"
#include "ZeltoTemplates/Storage/CompartmentGrid.hpp"

namespace zelto {

// A box with rounded vertical corners, an optional grid of compartments and a separate lid, one
// solid of two bodies printed side by side: the box centred on the origin and the lid 10 mm beyond
// it along +x. The lid rests on the box or presses into it, centred by a lip that enters the box,
// or slides into grooves in the side and back walls through an opening in the front wall.
struct LidBox {
  enum class LidStyle { resting, pressFit, sliding };
  static constexpr std::array<LidStyle, 3> allLidStyles = {LidStyle::resting, LidStyle::pressFit, LidStyle::sliding};

  struct Parameters {
    Millimeters width;          // outer, along x
    Millimeters depth;          // outer, along y; the front is at -y
    Millimeters height;         // outer, without the lid
    Millimeters wallThickness;  // also of the lip, and of the rim above a sliding lid's grooves
    Millimeters floorThickness;
    Millimeters cornerRadius;  // of the vertical corners
    LidStyle lidStyle;
    Millimeters lidThickness;  // of the plate
    Millimeters lipHeight;     // under a resting or press-fit lid
    std::int64_t columns;      // compartments along x
    std::int64_t rows;         // compartments along y
    Millimeters dividerThickness;

    static constexpr auto fields() {
      return std::tuple(
          recordField("width", &Parameters::width), recordField("depth", &Parameters::depth),
          recordField("height", &Parameters::height), recordField("wallThickness", &Parameters::wallThickness),
          recordField("floorThickness", &Parameters::floorThickness),
          recordField("cornerRadius", &Parameters::cornerRadius),
          recordField("lidStyle", &Parameters::lidStyle, allLidStyles),
          recordField("lidThickness", &Parameters::lidThickness), recordField("lipHeight", &Parameters::lipHeight),
          recordField("columns", &Parameters::columns), recordField("rows", &Parameters::rows),
          recordField("dividerThickness", &Parameters::dividerThickness));
    }

    CompartmentGrid grid() const { return {width, depth, wallThickness, dividerThickness, columns, rows}; }
    // Compartment sizes along x and y, inside the walls and between the dividers.
    double compartmentWidth() const { return grid().compartmentWidth(); }
    double compartmentDepth() const { return grid().compartmentDepth(); }
    bool hasDividers() const { return grid().hasDividers(); }
    // Where the dividers stop: below the lip with its clearance, or below the lid's groove.
    Millimeters dividerTop(const PrintProfile& profile) const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the form offers; the builder refuses others.
  static constexpr std::int64_t mostCompartments = 12;

  static TemplateID id() { return TemplateID("box.lid"); }
  static TemplateFamily family() { return TemplateFamily::boxes; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Boîte avec couvercle"; }
  static LocalizedText summary() { return "Couvercle posé, emboîté ou coulissant"; }
  static std::string symbolName() { return "shippingbox"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Floor, wall, compartments and dividers on the box; plate, lip and lip width on a lipped lid.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the first column of compartments, never on a divider.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "columns" or "rows" for a count outside 1...12.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

std::string_view rawValue(LidBox::LidStyle style);

}  // namespace zelto
