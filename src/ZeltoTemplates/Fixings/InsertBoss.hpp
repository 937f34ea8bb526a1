#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A row of bosses for heat-set threaded inserts along X, centred on the origin, standing on a
// common base plate whose underside lies on z = 0; each boss has a blind hole from its top, as
// deep as the insert is long plus 1 mm.
struct InsertBoss {
  struct Parameters {
    MetricSize screwSize;       // of the insert
    std::int64_t bosses;        // in the row
    Millimeters spacing;        // between neighbouring axes
    Millimeters bossHeight;     // above the plate
    Millimeters baseThickness;  // of the plate

    static constexpr auto fields() {
      return std::tuple(recordField("screwSize", &Parameters::screwSize, allMetricSizes),
                        recordField("bosses", &Parameters::bosses), recordField("spacing", &Parameters::spacing),
                        recordField("bossHeight", &Parameters::bossHeight),
                        recordField("baseThickness", &Parameters::baseThickness));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the form offers; the builder and the drawing refuse others.
  static constexpr std::int64_t mostBosses = 6;

  static TemplateID id() { return TemplateID("fixing.insert"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Logement d'insert"; }
  static LocalizedText summary() { return "Bossages pour inserts filetés à chaud, M2 à M8"; }
  static std::string symbolName() { return "screwdriver"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The nominal hole across the first boss's top, its depth on that boss's axis, and for a row the
  // spacing from the first axis to the last.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the first boss's axis.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "bosses" for a count outside 1...6.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
