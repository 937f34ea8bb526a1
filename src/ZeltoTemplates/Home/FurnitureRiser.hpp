#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A block on the Z axis that lifts a piece of furniture, printed upright: a cup in its top takes the
// existing leg with some play, and the body flares towards the floor so that it stands firm.
struct FurnitureRiser {
  enum class Shape { round, square };
  static constexpr std::array<Shape, 2> allShapes{Shape::round, Shape::square};

  struct Parameters {
    Shape shape;
    Millimeters legSize;  // the leg's diameter or side, as measured
    Millimeters lift;     // from the floor to the cup's bottom
    Millimeters cupDepth;
    Millimeters wallThickness;  // round the cup, at the top

    static constexpr auto fields() {
      return std::tuple(recordField("shape", &Parameters::shape, allShapes),
                        recordField("legSize", &Parameters::legSize), recordField("lift", &Parameters::lift),
                        recordField("cupDepth", &Parameters::cupDepth),
                        recordField("wallThickness", &Parameters::wallThickness));
    }

    // The cup's size: the leg with its play on each side.
    double cupSize() const;
    // The overall height.
    double totalHeight() const;
    // The size at the top.
    double topSize() const;
    // The size on the floor.
    double baseSize() const;
    // The cup's outline.
    Profile2D cupOutline() const;

    // Every rule that fails, in order.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("home.riser"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 3; }
  static LocalizedText localizedName() { return "Rehausseur de meuble"; }
  static LocalizedText summary() { return "Cale à godet qui surélève un pied de meuble"; }
  static std::string symbolName() { return "square.stack.3d.up"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The lift, the cup's size and its depth.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the axis.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError for a size that is not strictly positive.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

// "round" or "square".
std::string_view rawValue(FurnitureRiser::Shape shape);

}  // namespace zelto
