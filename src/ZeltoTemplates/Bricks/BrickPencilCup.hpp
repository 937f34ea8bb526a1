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

// A square pencil cup built like a ring of bricks one stud wide: walls one cell thick with a stud on
// every rim cell, a square opening in the middle and a solid floor one plate thick.
struct BrickPencilCup {
  struct Parameters {
    std::int64_t studs;  // along each side
    Millimeters height;  // studs not counted
    BrickScale scale;
    BrickClutch clutch;

    static constexpr auto fields() {
      return std::tuple(recordField("studs", &Parameters::studs), recordField("height", &Parameters::height),
                        recordField("scale", &Parameters::scale, allBrickScales),
                        recordField("clutch", &Parameters::clutch, allBrickClutches));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("bricks.pencilcup"); }
  static TemplateFamily family() { return TemplateFamily::bricks; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Pot à crayons brique"; }
  static LocalizedText summary() { return "Pot à crayons carré aux tenons de brique"; }
  static std::string symbolName() { return "pencil.and.outline"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "studs" for a count outside 3...12.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

  // The centres of the rim cells, those on the outer rows and columns, row by row from the
  // front-left. Callers bound the count.
  static std::vector<Point2D> rimCentres(std::int64_t studs, double s);
};

}  // namespace zelto
