#pragma once

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A small plate that measures a printer: a row of six test holes printed at their nominal size, a
// row of four 8 mm fit holes, and in front of them four fit pins of growing clearance held by
// breakaway tabs, each pin facing its hole. The calibration reads the holes' gaps into the
// profile's hole compensation and the tightest pin that fits into its fit clearance, so the coupon
// is built with the form's defaults for any profile, and its holes ignore the compensation they are
// there to measure.
struct CalibrationCoupon : TemplateDefaults {
  struct Parameters {
    Millimeters thickness;  // of the plate: the depth of the holes to measure
    bool labels;            // engraved sizes under the holes and clearances under the fit holes

    static constexpr auto fields() {
      return std::tuple(recordField("thickness", &Parameters::thickness), recordField("labels", &Parameters::labels));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The nominal diameters of the test holes, left to right.
  static constexpr std::array<Millimeters, 6> holeDiameters() { return {3.0, 4.0, 5.0, 6.0, 8.0, 10.0}; }
  // The clearance per flank of each fit pin, left to right, tightest first.
  static constexpr std::array<Millimeters, 4> fitClearances() { return {0.1, 0.2, 0.3, 0.4}; }
  // The nominal diameter of every fit hole.
  static constexpr Millimeters fitHoleDiameter() { return 8.0; }

  // The hole compensation that the measured diameters call for: entry i is the caliper's reading of
  // the test hole of nominal diameter holeDiameters()[i], or nothing for a hole left unmeasured.
  // Entries past the sixth are not read; entries that are not finite and above 0 are skipped. With
  // fewer than three readings left, nothing; otherwise the mean of nominal − measured, rounded to
  // the hundredth (halves away from zero) and kept within ±0.5 mm. Positive: the printer makes
  // holes too small, and they will be widened.
  static std::optional<Millimeters> holeCompensation(const std::vector<std::optional<Millimeters>>& measured);

  static TemplateID id() { return TemplateID("calibration.fit"); }
  static TemplateFamily family() { return TemplateFamily::workshop; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Pièce de calibration"; }
  static LocalizedText summary() { return "Trous témoins et pions d'emboîtement pour calibrer le profil"; }
  static std::string symbolName() { return "ruler"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // Each test hole's diameter and the fit holes' (four alike) on the top face, and the thickness in
  // the section through the 4 mm hole, the first fit hole and its pin.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws the kernel's GeometryError for measures it refuses: a thickness that is not above 0, a
  // nozzle or layer that is not a number.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
