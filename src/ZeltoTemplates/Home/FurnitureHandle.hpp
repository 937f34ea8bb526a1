#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A bar pull with two feet at a given hole spacing, fixed from inside the drawer by machine screws
// that cut their thread in the feet or bite in heat-set inserts. It is printed lying on its side so
// that the bar never bridges: the outline of feet and bar is drawn in the XY plane (the mounting
// face at the smallest y, the feet's axes at x = ±spacing/2), extruded along Z by the handle's width
// and centred; the screw holes run along +y from the mounting face into the feet.
struct FurnitureHandle {
  struct Parameters {
    Millimeters holeSpacing;
    Millimeters gripClearance;  // from the mounting face to the underside of the bar
    Millimeters gripThickness;
    Millimeters thickness;  // the handle's width seen from the front, its height as printed
    MetricSize screwSize;
    bool inserts;

    static constexpr auto fields() {
      return std::tuple(recordField("holeSpacing", &Parameters::holeSpacing),
                        recordField("gripClearance", &Parameters::gripClearance),
                        recordField("gripThickness", &Parameters::gripThickness),
                        recordField("thickness", &Parameters::thickness),
                        recordField("screwSize", &Parameters::screwSize, allMetricSizes),
                        recordField("inserts", &Parameters::inserts));
    }

    // The hole in each foot: a tapping hole, or the heat-set insert's hole.
    double holeDiameter() const;
    double holeDepth() const;
    // How wide each foot is along the bar.
    double footWidth() const;
    // The radius of the bar's two outer corners.
    double cornerRadius() const;
    // The outline of feet and bar, centred on its bounds.
    Profile2D outline() const;

    // Every rule that fails, in order.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("home.handle"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Poignée de meuble"; }
  static LocalizedText summary() { return "Poignée à deux pieds vissés, entraxe au choix"; }
  static std::string symbolName() { return "hand.point.up.left"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The hole spacing, the finger clearance and the screw hole.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Along the right foot's hole.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "holeSpacing" when the feet would overlap.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
