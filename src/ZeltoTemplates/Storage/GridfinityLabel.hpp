#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A label plate for the ledge of a Gridfinity bin, blank or engraved with a screw size. Made with
// the bin's width, wall and ledge depth, it fits that bin's ledge. The printer profile plays no
// part in it.
struct GridfinityLabel : TemplateDefaults {
  struct Parameters {
    std::int64_t unitsX;        // the bin's width in cells
    Millimeters wallThickness;  // the bin's walls
    Millimeters tabDepth;       // the bin's ledge depth
    Millimeters thickness;
    std::string marking;  // "none", or a screw size such as "M3" to engrave

    static constexpr auto fields() {
      return std::tuple(recordField("unitsX", &Parameters::unitsX),
                        recordField("wallThickness", &Parameters::wallThickness),
                        recordField("tabDepth", &Parameters::tabDepth),
                        recordField("thickness", &Parameters::thickness), recordField("marking", &Parameters::marking));
    }

    // The marking when it is exactly the name of a screw size; any other text is a blank label.
    std::optional<std::string> engravedText() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // How deep the size is engraved into the top face.
  static constexpr double engravingDepth = 0.6;

  static TemplateID id() { return TemplateID("gridfinity.label"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Étiquette Gridfinity"; }
  static LocalizedText summary() { return "Plaquette pour le porte-étiquette du bac"; }
  static std::string symbolName() { return "tag"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Throws GeometryError for a width outside the form's range and the kernel's errors, among them
  // an engraving deeper than the plate.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

  // The plate's sides: the bin's cavity less 1 mm of play, the ledge less 0.5 mm.
  static double plateWidth(const Parameters& parameters);
  static double plateDepth(const Parameters& parameters);
  // The engraved text's height, capped for deep ledges.
  static double textSize(const Parameters& parameters);
};

}  // namespace zelto
