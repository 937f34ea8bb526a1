#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Bricks/BrickGrid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A plate of brick studs standing on Gridfinity feet: it drops into any Gridfinity baseplate and
// takes bricks on top. Its underside is the Gridfinity bin's (the same feet, outline and magnet
// holes) and its plate begins where a bin's body does. It has no checks: the form's ranges alone
// make every value build.
struct BrickAdapter {
  struct Parameters {
    std::int64_t unitsX;
    std::int64_t unitsY;
    bool magnetHoles;
    BrickScale scale;  // ×1 or ×2
    BrickClutch clutch;

    static constexpr auto fields() {
      return std::tuple(recordField("unitsX", &Parameters::unitsX), recordField("unitsY", &Parameters::unitsY),
                        recordField("magnetHoles", &Parameters::magnetHoles),
                        recordField("scale", &Parameters::scale, allBrickScales),
                        recordField("clutch", &Parameters::clutch, allBrickClutches));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The plate above the feet.
  static constexpr double plateBottom = 4.75;
  static constexpr double plateThickness = 2;

  static TemplateID id() { return TemplateID("bricks.adapter"); }
  static TemplateFamily family() { return TemplateFamily::bricks; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Adaptateur Gridfinity pour briques"; }
  static LocalizedText summary() { return "Plaque à tenons de brique sur pieds Gridfinity"; }
  static std::string symbolName() { return "square.grid.3x3.square"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the first cell's magnet holes when there are any, else through its centre.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "unitsX" or "unitsY" for a count outside 1...8.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

  // The stud grid, columns × rows, that fits the outline.
  static std::int64_t studColumns(const Parameters& parameters);
  static std::int64_t studRows(const Parameters& parameters);
};

}  // namespace zelto
