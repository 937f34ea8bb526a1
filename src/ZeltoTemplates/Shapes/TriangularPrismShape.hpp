#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// An equilateral or right-angled triangle extruded up from z = 0; a prism longer than its
// triangle is tall is laid down on its `side` face, along Y. Centred on the Z axis.
struct TriangularPrismShape : TemplateDefaults {
  enum class Triangle { equilateral, right };
  static constexpr std::array<Triangle, 2> allTriangles = {Triangle::equilateral, Triangle::right};

  struct Parameters {
    Triangle triangle;
    Millimeters side;        // of the equilateral triangle, or the right triangle's leg along X
    Millimeters secondSide;  // the right triangle's leg along Y
    Millimeters height;      // length of the prism

    static constexpr auto fields() {
      return std::tuple(recordField("triangle", &Parameters::triangle, allTriangles),
                        recordField("side", &Parameters::side), recordField("secondSide", &Parameters::secondSide),
                        recordField("height", &Parameters::height));
    }

    // No rule of its own: every value of the form builds.
    std::vector<ValidationIssue> validationIssues(const PrintProfile&) const { return {}; }
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("shape.triprism"); }
  static TemplateFamily family() { return TemplateFamily::shapes; }
  static int level() { return 0; }
  static LocalizedText localizedName() { return "Prisme triangulaire"; }
  static LocalizedText summary() { return "Triangle équilatéral ou rectangle, extrudé"; }
  static std::string symbolName() { return "triangle.fill"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

std::string_view rawValue(TriangularPrismShape::Triangle triangle);

}  // namespace zelto
