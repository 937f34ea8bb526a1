#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A straight cable duct with its floor on z = 0, running along y and centred on the origin: the
// cables lie side by side and are pressed in through the slot between two lips; zero to four
// screw holes run through the floor.
struct CableGuide : TemplateDefaults {
  struct Parameters {
    Millimeters cableDiameter;  // of the largest cable
    std::int64_t cables;        // side by side
    Millimeters length;
    Millimeters wallThickness;  // of the floor, the sides and the lips
    std::int64_t screwHoles;    // 0 for a duct that is glued
    MetricSize screwSize;

    static constexpr auto fields() {
      return std::tuple(recordField("cableDiameter", &Parameters::cableDiameter),
                        recordField("cables", &Parameters::cables), recordField("length", &Parameters::length),
                        recordField("wallThickness", &Parameters::wallThickness),
                        recordField("screwHoles", &Parameters::screwHoles),
                        recordField("screwSize", &Parameters::screwSize, allMetricSizes));
    }

    // The screws' medium clearance hole.
    Millimeters holeDiameter() const;
    // Inside the side walls: the cables plus 1 mm.
    Millimeters innerWidth() const;
    Millimeters outerWidth() const;
    // Of the lips' tops above the bed.
    Millimeters height() const;

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  // The counts the form offers; the builder refuses others.
  static constexpr std::int64_t mostCables = 8;
  static constexpr std::int64_t mostScrewHoles = 4;

  static TemplateID id() { return TemplateID("fixing.cableguide"); }
  static TemplateFamily family() { return TemplateFamily::fixings; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Guide-câble"; }
  static LocalizedText summary() { return "Goulotte à visser, câbles retenus par deux lèvres"; }
  static std::string symbolName() { return "cable.coaxial"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The slot between the lips, across the front end.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
