#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A strap bracket that holds a tube or a rod against a wall: a band bent into a U around the held
// object with a screwed flange on each side. The wall is the plane y = 0, x runs across the
// bracket and the band's width along z, from 0 up.
struct UBracket : TemplateDefaults {
  struct Parameters {
    Millimeters innerWidth;    // of the held object
    Millimeters innerHeight;   // from the wall to the inside of the U's bottom
    Millimeters thickness;     // of the U and of the flanges
    Millimeters strapWidth;    // along the held tube
    Millimeters flangeLength;  // of each flange, from the U's outer face
    MetricSize screwSize;

    static constexpr auto fields() {
      return std::tuple(
          recordField("innerWidth", &Parameters::innerWidth), recordField("innerHeight", &Parameters::innerHeight),
          recordField("thickness", &Parameters::thickness), recordField("strapWidth", &Parameters::strapWidth),
          recordField("flangeLength", &Parameters::flangeLength),
          recordField("screwSize", &Parameters::screwSize, allMetricSizes));
    }

    // The screws' medium clearance hole.
    Millimeters holeDiameter() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("fixing.ubracket"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Support en U"; }
  static LocalizedText summary() { return "Étrier à deux pattes pour tube ou tringle"; }
  static std::string symbolName() { return "u.square"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
