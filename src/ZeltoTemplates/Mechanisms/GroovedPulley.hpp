#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Mechanisms/ShaftBore.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A disc on the Z axis with a groove round its rim for a round belt, an O-ring or a cord
// (half-round groove, centred on the rim circle) or for a V-belt (40° V), bored for its shaft.
struct GroovedPulley {
  enum class Groove { round, vee };
  static constexpr std::array<Groove, 2> allGrooves = {Groove::round, Groove::vee};

  struct Parameters {
    Millimeters outerDiameter;  // of the cheeks; the belt's pitch diameter with a round groove
    Millimeters thickness;
    Groove groove;
    Millimeters beltSize;  // the round belt's diameter, or the V-belt's width
    ShaftProfile shaft;
    Millimeters bore;
    Millimeters flatDepth;

    static constexpr auto fields() {
      return std::tuple(
          recordField("outerDiameter", &Parameters::outerDiameter), recordField("thickness", &Parameters::thickness),
          recordField("groove", &Parameters::groove, allGrooves), recordField("beltSize", &Parameters::beltSize),
          recordField("shaft", &Parameters::shaft, allShaftProfiles), recordField("bore", &Parameters::bore),
          recordField("flatDepth", &Parameters::flatDepth));
    }

    ShaftBore shaftBore() const { return {shaft, bore, flatDepth}; }

    // Every rule in turn: the groove against the thickness, then the bore's checks against the
    // groove's bottom.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The groove as cut, with the printer's fit clearance around the belt.
  struct Metrics {
    Millimeters outerRadius;
    Millimeters rimWidth;      // the groove's width where it opens on the rim
    Millimeters bottomRadius;  // of the groove's deepest circle
    Millimeters roundRadius;   // of a round groove's section
    Millimeters bottomWidth;   // of a V groove's flat bottom
  };

  // Each flank of a V groove leans this far from the pulley's mid plane.
  static constexpr double veeHalfAngle = 20;

  static Metrics metrics(const Parameters& parameters, const PrintProfile& profile);

  static TemplateID id() { return TemplateID("mech.pulley"); }
  static TemplateFamily family() { return TemplateFamily::mechanics; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Poulie à gorge"; }
  static LocalizedText summary() { return "Poulie à gorge ronde ou en V pour courroie ou corde"; }
  static std::string symbolName() { return "circle.dashed"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The outer diameter, the thickness, the groove's width and the bore.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError for a measure that is not positive, for a groove as wide as the pulley or
  // reaching the axis, for a bore that reaches the groove's bottom, and the bore's own refusals.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

// "round" or "vee".
std::string_view rawValue(GroovedPulley::Groove groove);

}  // namespace zelto
