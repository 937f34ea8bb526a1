#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A pyramid over a rectangle, pointed or truncated, centred on the Z axis; a tall one stands on a
// slab two layers thick so that its base prints square.
struct PyramidShape {
  struct Parameters {
    Millimeters baseWidth;  // along X
    Millimeters baseDepth;  // along Y
    Millimeters topWidth;   // 0 for a point
    Millimeters topDepth;   // 0 for a point
    Millimeters height;

    static constexpr auto fields() {
      return std::tuple(recordField("baseWidth", &Parameters::baseWidth),
                        recordField("baseDepth", &Parameters::baseDepth),
                        recordField("topWidth", &Parameters::topWidth), recordField("topDepth", &Parameters::topDepth),
                        recordField("height", &Parameters::height));
    }

    // A top measure of 0 makes a point, and the other top measure is then ignored.
    bool isTruncated() const { return topWidth != Millimeters::zero && topDepth != Millimeters::zero; }

    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.pyramid"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Pyramide"; }
  static LocalizedText summary() { return "Pyramide ou tronc de pyramide à base rectangulaire"; }
  static std::string symbolName() { return "pyramid"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // A truncated pyramid's top width on its top face; none for a point.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  static std::optional<Millimeters> sectionPlane(const Parameters&, const PrintProfile&) { return std::nullopt; }
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

}  // namespace zelto
