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

// An L-shaped bookend: a base plate under the books with studs on top, and an upright one stud cell
// thick at the back (+y) with studs on its top.
struct BrickBookend {
  struct Parameters {
    std::int64_t studsX;  // across the shelf
    std::int64_t studsY;  // depth of the base, the upright's row included
    Millimeters height;   // of the upright, studs not counted
    BrickScale scale;
    BrickClutch clutch;

    static constexpr auto fields() {
      return std::tuple(recordField("studsX", &Parameters::studsX), recordField("studsY", &Parameters::studsY),
                        recordField("height", &Parameters::height),
                        recordField("scale", &Parameters::scale, allBrickScales),
                        recordField("clutch", &Parameters::clutch, allBrickClutches));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("bricks.bookend"); }
  static TemplateFamily family() { return TemplateFamily::bricks; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Serre-livres brique"; }
  static LocalizedText summary() { return "Serre-livres en équerre aux tenons de brique"; }
  static std::string symbolName() { return "books.vertical"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "studsX" or "studsY" for a count outside 2...16.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
