#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A Gridfinity baseplate: a plate covering whole 42 mm cells with one pocket per cell, open at the
// bottom, into which the bins' feet drop. The printer profile plays no part in it.
struct GridfinityBaseplate : TemplateDefaults {
  struct Parameters {
    std::int64_t unitsX;  // cells across
    std::int64_t unitsY;  // cells deep

    static constexpr auto fields() {
      return std::tuple(recordField("unitsX", &Parameters::unitsX), recordField("unitsY", &Parameters::unitsY));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The plate's thickness: the pockets pass through it.
  static constexpr double thickness = 4.65;

  static TemplateID id() { return TemplateID("gridfinity.baseplate"); }
  static TemplateFamily family() { return TemplateFamily::storage; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Plaque de base Gridfinity"; }
  static LocalizedText summary() { return "Grille qui reçoit les bacs, au pas de 42 mm"; }
  static std::string symbolName() { return "square.grid.3x3"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Throws GeometryError for counts outside the form's range, before any allocation.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

  // One pocket centred on the Z axis, from z = -1 to 6.15: it leaves the plate through both faces.
  static Solid pocket();
};

}  // namespace zelto
