#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A regular hexagon given across its flats, extruded up from z = 0 and centred on the Z axis: two
// corners on the X axis, the flats parallel to X.
struct HexagonalPrismShape {
  struct Parameters {
    Millimeters acrossFlats;  // between two opposite sides
    Millimeters height;

    static constexpr auto fields() {
      return std::tuple(recordField("acrossFlats", &Parameters::acrossFlats),
                        recordField("height", &Parameters::height));
    }

    // No rule of its own: every value of the form builds.
    std::vector<ValidationIssue> validationIssues(const PrintProfile&) const { return {}; }
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.hexprism"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Prisme hexagonal"; }
  static LocalizedText summary() { return "Hexagone extrudé, coté sur plats"; }
  static std::string symbolName() { return "hexagon.fill"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The across-flats measure on the top face.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) { return std::nullopt; }
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
