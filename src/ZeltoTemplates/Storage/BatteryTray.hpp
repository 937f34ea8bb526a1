#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A flat tray with a grid of pockets, one per battery, in which each battery stands to a chosen
// depth and sticks out above the tray: round pockets for cylindrical and coin cells, a rectangular
// one for the 9 V block.
struct BatteryTray : TemplateDefaults {
  enum class Cell { aaa, aa, c, d, nineVolt, cr2032 };
  static constexpr std::array<Cell, 6> allCells = {Cell::aaa, Cell::aa, Cell::c, Cell::d, Cell::nineVolt, Cell::cr2032};

  // What the template knows of a battery format, before any clearance.
  struct CellMeasures {
    bool round;              // a round pocket, whose diameter is the footprint
    Millimeters footprintX;  // across the columns
    Millimeters footprintY;  // across the rows
    Millimeters height;      // of the battery standing in its pocket
  };

  struct Parameters {
    Cell cell;
    std::int64_t columns;     // pockets along x
    std::int64_t rows;        // pockets along y
    Millimeters pocketDepth;  // how deep each battery sinks into the tray
    Millimeters clearance;    // play added all round each battery

    static constexpr auto fields() {
      return std::tuple(recordField("cell", &Parameters::cell, allCells), recordField("columns", &Parameters::columns),
                        recordField("rows", &Parameters::rows), recordField("pocketDepth", &Parameters::pocketDepth),
                        recordField("clearance", &Parameters::clearance));
    }

    // A warning when the battery would not stick out of its pocket.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the form offers; the builder refuses others.
  static constexpr std::int64_t mostColumns = 12;
  static constexpr std::int64_t mostRows = 8;
  // Under the pockets.
  static constexpr double floorThickness = 2;

  static CellMeasures measures(Cell cell);
  // "AAA", "AA", "C", "D", "9 V" or "CR2032".
  static LocalizedText label(Cell cell);

  static TemplateID id() { return TemplateID("storage.batteries"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Plateau à piles"; }
  static LocalizedText summary() { return "Alvéoles pour AAA, AA, C, D, 9 V ou CR2032"; }
  static std::string symbolName() { return "battery.100"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Throws GeometryError named "columns" or "rows" for a count outside the form's range.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

// The case name: "aaa", "aa", "c", "d", "nineVolt" or "cr2032".
std::string_view rawValue(BatteryTray::Cell cell);

}  // namespace zelto
