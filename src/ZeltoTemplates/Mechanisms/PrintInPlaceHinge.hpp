#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A hinge printed in one go, lying flat, that turns as it comes off the bed: two leaves on the bed
// either side of an axis along x at y = 0, z = R, with alternating knuckles. The first leaf (on
// -y) carries a pin that runs through the second leaf's knuckles (on +y) in a hole widened by the
// printer's fit clearance, and everywhere the two leaves keep that clearance between them.
struct PrintInPlaceHinge {
  struct Parameters {
    Millimeters length;     // along the axis
    Millimeters leafWidth;  // from the axis to a leaf's edge
    Millimeters thickness;  // of the leaves
    std::int64_t knuckles;  // of both leaves together
    Millimeters knuckleDiameter;
    Millimeters pinDiameter;
    std::int64_t screwHoles;  // in each leaf
    MetricSize screwSize;
    bool countersunk;

    static constexpr auto fields() {
      return std::tuple(
          recordField("length", &Parameters::length), recordField("leafWidth", &Parameters::leafWidth),
          recordField("thickness", &Parameters::thickness), recordField("knuckles", &Parameters::knuckles),
          recordField("knuckleDiameter", &Parameters::knuckleDiameter),
          recordField("pinDiameter", &Parameters::pinDiameter), recordField("screwHoles", &Parameters::screwHoles),
          recordField("screwSize", &Parameters::screwSize, allMetricSizes),
          recordField("countersunk", &Parameters::countersunk));
    }

    // Every rule in turn: the printer's clearance, the knuckles round the pin, the pin, the leaves
    // against the knuckles, the knuckles' length, then the leaves and the length against the screws.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  struct Metrics {
    Millimeters clearance;      // the printer's fit clearance, kept between the leaves
    Millimeters knuckleRadius;  // R
    Millimeters pinRadius;      // p
    Millimeters knuckleLength;  // Lk: the length less the k - 1 gaps, shared by the knuckles
    Millimeters gussetEnd;      // a = R + c + 1: where a leaf's knuckle joins its strip
    Millimeters holeDiameter;   // the screws' medium clearance hole
    Millimeters headDiameter;   // a countersunk head's
    Millimeters sinkDepth;      // of the 90° countersink below the top face
    Millimeters topWidth;       // of a screw hole at the top face
  };

  // The two leaves, apart: `a` carries the pin, `b` turns on it.
  struct Leaves {
    Solid a;
    Solid b;
  };

  // The counts the form offers; the builder refuses others.
  static constexpr std::int64_t fewestKnuckles = 3;
  static constexpr std::int64_t mostKnuckles = 15;
  static constexpr std::int64_t mostScrewHoles = 4;

  static Metrics metrics(const Parameters& parameters, const PrintProfile& profile);
  // Where knuckle `index` starts along x; it runs for the knuckle length. Even knuckles belong to
  // the first leaf, odd ones to the second.
  static Millimeters knuckleStart(const Parameters& parameters, const PrintProfile& profile, std::int64_t index);
  // A leaf's section, counter-clockwise, in the plane (s, z) with s measured from the axis towards
  // the leaf: the knuckle's standard circle about (0, R), joined to the leaf's strip out to the
  // leaf's width by the tangent from the strip's top corner (a, t) round to the circle's lowest
  // point on the bed.
  static Profile2D leafSection(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError as `makeSolid` does.
  static Leaves leaves(const Parameters& parameters, const PrintProfile& profile);

  static TemplateID id() { return TemplateID("mech.hinge"); }
  static TemplateFamily family() { return TemplateFamily::mechanics; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Charnière imprimée en place"; }
  static LocalizedText summary() { return "Charnière d'une seule impression, qui tourne dès la sortie du plateau"; }
  static std::string symbolName() { return "door.left.hand.open"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The length, a leaf's width, and the knuckle and the pin in section B-B.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the middle of the second leaf's first knuckle, where the pin turns free in its hole.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // The two leaves as one solid of two bodies. No bevel: the knuckles meet the bed in a line, and a
  // bevel would widen the leaves towards each other there. Throws GeometryError named "knuckles"
  // or "screwHoles" for a count outside the form's range, "fitClearance" for a clearance of 0 or
  // less (the leaves would be one block), and for measures that leave no knuckle, pin or strip.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
