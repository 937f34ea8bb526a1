#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Bricks/BrickGrid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A storage box shaped like a big brick: an open box and a lid carrying the studs, which drops into a
// rebate at the top of the walls. A stackable box has a brick underside that clicks onto the lid of
// another box of the same scale. Two bodies side by side, the lid beyond the box along +y (the
// shorter side of a long box, so that a box and its lid share the bed), both printed without
// supports.
struct BrickBox {
  struct Parameters {
    std::int64_t studsX;
    std::int64_t studsY;
    Millimeters height;         // of the body, lid and studs not counted
    Millimeters wallThickness;  // also of the floor and of the lid
    bool stackable;
    BrickScale scale;
    BrickClutch clutch;

    static constexpr auto fields() {
      return std::tuple(
          recordField("studsX", &Parameters::studsX), recordField("studsY", &Parameters::studsY),
          recordField("height", &Parameters::height), recordField("wallThickness", &Parameters::wallThickness),
          recordField("stackable", &Parameters::stackable), recordField("scale", &Parameters::scale, allBrickScales),
          recordField("clutch", &Parameters::clutch, allBrickClutches));
    }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("bricks.box"); }
  static TemplateFamily family() { return TemplateFamily::bricks; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Boîte brique"; }
  static LocalizedText summary() { return "Boîte de rangement en forme de brique, couvercle à tenons"; }
  static std::string symbolName() { return "shippingbox"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the first column of tubes of a stackable box.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // The box and its lid laid out side by side. Throws GeometryError named "studsX" or "studsY" for a
  // count outside 1...16.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);

  // The two bodies where they are built, before the layout and the bevel: the box centred on the
  // origin and the lid centred on the Z axis, both standing on z = 0. The counts are checked as in
  // makeSolid.
  static Solid box(const Parameters& parameters, const PrintProfile& profile);
  static Solid lid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
