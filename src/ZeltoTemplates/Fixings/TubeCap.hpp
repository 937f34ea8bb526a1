#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Fixings/TubeSection.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A cap over the end of a tube, a rod or a leg: a round or square cup on the Z axis, its closed end
// on z = 0, its bore the covered size with the fit clearance on each flank.
struct TubeCap {
  using Shape = TubeSection;

  struct Parameters {
    Shape shape;
    Millimeters coveredSize;    // measured outside of the covered piece, diameter or side
    Millimeters depth;          // how far the piece enters
    Millimeters wallThickness;  // the skirt
    Millimeters topThickness;   // the closed end

    static constexpr auto fields() {
      return std::tuple(recordField("shape", &Parameters::shape, allTubeSections),
                        recordField("coveredSize", &Parameters::coveredSize), recordField("depth", &Parameters::depth),
                        recordField("wallThickness", &Parameters::wallThickness),
                        recordField("topThickness", &Parameters::topThickness));
    }

    // Across the bore, as built.
    Millimeters bore(const PrintProfile& profile) const;
    // Of the whole cap.
    Millimeters height() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.cap"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Capuchon"; }
  static LocalizedText summary() { return "Se coiffe sur un tube, une tige ou un pied"; }
  static std::string symbolName() { return "capsule.portrait"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The bore across the open end, then the thickness of the closed end.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the axis.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
