#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A Gridfinity storage bin: one foot under every 42 mm cell it covers, walls up to a stacking lip,
// and a cavity that thin walls may divide into compartments. Options: a scoop along the front
// wall, a ledge for a label along the back wall, magnet holes under the feet, and a window through
// the floor of every cell.
struct GridfinityBin {
  struct Parameters {
    std::int64_t unitsX;           // cells across
    std::int64_t unitsY;           // cells deep
    std::int64_t unitsZ;           // height units of 7 mm, lip not counted
    std::int64_t compartmentsX;    // columns of compartments
    std::int64_t compartmentsY;    // rows of compartments
    Millimeters wallThickness;     // outer walls
    Millimeters floorThickness;    // above the feet
    Millimeters dividerThickness;  // between compartments
    bool scoop;
    Millimeters scoopRadius;
    bool labelTab;
    Millimeters labelTabDepth;  // how far the ledge reaches into the bin
    bool magnetHoles;
    bool openFloor;

    static constexpr auto fields() {
      return std::tuple(
          recordField("unitsX", &Parameters::unitsX), recordField("unitsY", &Parameters::unitsY),
          recordField("unitsZ", &Parameters::unitsZ), recordField("compartmentsX", &Parameters::compartmentsX),
          recordField("compartmentsY", &Parameters::compartmentsY),
          recordField("wallThickness", &Parameters::wallThickness),
          recordField("floorThickness", &Parameters::floorThickness),
          recordField("dividerThickness", &Parameters::dividerThickness), recordField("scoop", &Parameters::scoop),
          recordField("scoopRadius", &Parameters::scoopRadius), recordField("labelTab", &Parameters::labelTab),
          recordField("labelTabDepth", &Parameters::labelTabDepth),
          recordField("magnetHoles", &Parameters::magnetHoles), recordField("openFloor", &Parameters::openFloor));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The measures every member derives from the parameters, in millimetres.
  struct Metrics {
    double outerWidth;
    double outerDepth;
    double floorTop;     // the cavity's floor
    double lipBase;      // where the stacking lip begins
    double chamferBase;  // where the wall starts thickening towards the lip
    double innerWidth;
    double innerDepth;
    double dividerHeight;  // from the floor to 1 mm under the lip's base
    double compartmentWidth;
    double compartmentDepth;

    double top() const;  // the lip's edge
  };

  static TemplateID id() { return TemplateID("gridfinity.bin"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Bac Gridfinity"; }
  static LocalizedText summary() { return "Bac modulaire au pas de 42 mm"; }
  static std::string symbolName() { return "square.grid.3x3"; }
  // The photo measuring starts from these defaults when it sizes a bin: they are an interface.
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the first cell's magnet holes when there are any, otherwise through a compartment
  // rather than a divider.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

  static Metrics metrics(const Parameters& parameters);
  // Row by row from the front-left cell.
  static std::vector<Point2D> cellCentres(const Parameters& parameters);

 private:
  static std::vector<Solid> dividers(const Parameters& parameters, const Metrics& metrics);
  // Both are kept within `body`: the walls' outer solid less half a wall.
  static Solid scoopFillet(const Parameters& parameters, const Metrics& metrics, const Solid& body);
  // The ledge ends in a front face two nozzle widths high: an edge it tapered to would print as
  // a wall thinner than one line.
  static Solid labelLedge(const Parameters& parameters, const Metrics& metrics, const Solid& body,
                          const PrintProfile& profile);
};

}  // namespace zelto
