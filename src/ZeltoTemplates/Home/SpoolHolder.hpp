#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Point2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A wall-mounted axle for a filament spool, printed plate down and axle up: a square plate screwed
// to the wall by four screws and a hollow axle on the Z axis, narrower than the spool's hole, with
// a ring at its tip that stops a hanging spool yet lets it pass when lifted onto the axle's line.
struct SpoolHolder {
  struct Parameters {
    Millimeters diameter;  // of the spool's hole
    Millimeters spoolWidth;
    Millimeters axleWall;
    Millimeters plateThickness;
    MetricSize screwSize;
    bool countersunk;

    static constexpr auto fields() {
      return std::tuple(
          recordField("diameter", &Parameters::diameter), recordField("spoolWidth", &Parameters::spoolWidth),
          recordField("axleWall", &Parameters::axleWall), recordField("plateThickness", &Parameters::plateThickness),
          recordField("screwSize", &Parameters::screwSize, allMetricSizes),
          recordField("countersunk", &Parameters::countersunk));
    }

    double axleRadius() const;
    // The ring at the axle's tip.
    double ringRadius() const;
    double boreRadius() const;
    // From the plate's top face to the axle's tip.
    double axleLength() const;
    double top() const;
    // The plate's side.
    double plateSide() const;
    // The screw holes' centres, one in each corner.
    std::vector<Point2D> holeCentres() const;
    // The screws' clearance hole.
    double holeDiameter() const;
    // How deep the countersinks reach into the plate; 0 without them.
    double sink() const;

    // Every rule that fails, in order.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("workshop.spool"); }
  static TemplateFamily family() { return TemplateFamily::workshop; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Porte-bobine"; }
  static LocalizedText summary() { return "Axe mural pour bobine de filament"; }
  static std::string symbolName() { return "record.circle"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The axle and its ring, the axle's length, the plate and the screw holes.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the axle.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "axleWall" when the wall leaves no bore.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
