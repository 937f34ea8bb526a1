#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoGeometry/Profile2D.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoTemplates/Model/ParameterRecord.hpp"
#include "ZeltoTemplates/Model/Template.hpp"

namespace zelto {

// A foot screwed under furniture, round, square or hexagonal, on the Z axis. It is printed mounting
// face down on z = 0 and floor face up, so its flanks lean inwards towards the top. One screw
// passes it through a clearance hole; the head sits deep in a counterbore that opens on the floor
// face (countersunk at its bottom on request), and a shallow recess there takes a felt pad that
// covers the screw.
struct FurnitureFoot {
  enum class Shape { round, square, hexagon };
  static constexpr std::array<Shape, 3> allShapes{Shape::round, Shape::square, Shape::hexagon};

  struct Parameters {
    Shape shape;
    Millimeters diameter;  // at the mounting face: diameter, side or across flats
    Millimeters height;
    Degrees taper;  // inward lean of the flanks from the vertical
    MetricSize screwSize;
    bool countersunk;
    bool feltRecess;

    static constexpr auto fields() {
      return std::tuple(
          recordField("shape", &Parameters::shape, allShapes), recordField("diameter", &Parameters::diameter),
          recordField("height", &Parameters::height), recordField("taper", &Parameters::taper),
          recordField("screwSize", &Parameters::screwSize, allMetricSizes),
          recordField("countersunk", &Parameters::countersunk), recordField("feltRecess", &Parameters::feltRecess));
    }

    // The size of the floor face.
    double floorSize() const;
    // The screw's clearance hole.
    double holeDiameter() const;
    // The material under the screw head, from the mounting face.
    double seat() const;
    // The counterbore that takes the head, from the seat to the floor face.
    double counterbore() const;
    // How deep the countersink reaches below the seat; 0 without one.
    double sink() const;
    // The square's corner radius at the mounting face, large enough for the floor face and the felt
    // recess to keep every corner.
    double cornerRadius() const;
    // The outline at the mounting face, before any bevel.
    Profile2D baseOutline() const;

    // Every rule that fails, in order.
    std::vector<ValidationIssue> validationIssues(const PrintProfile& profile) const;
    friend bool operator==(const Parameters&, const Parameters&) = default;
  };

  static TemplateID id() { return TemplateID("home.foot"); }
  static TemplateFamily family() { return TemplateFamily::home; }
  static int level() { return 4; }
  static LocalizedText localizedName() { return "Pied de meuble"; }
  static LocalizedText summary() { return "Pied vissé, logement de vis et feutre"; }
  static std::string symbolName() { return "cylinder"; }
  static ParameterSchema schema();
  static std::vector<Parameters> examples();
  static LocalizedText shortDescription(const Parameters& parameters);
  // The size, the height, the screw hole and the seat under the head.
  static std::vector<FunctionalDimension> dimensions(const Parameters& parameters, const PrintProfile& profile);
  // Through the axis.
  static std::optional<Millimeters> sectionPlane(const Parameters& parameters, const PrintProfile& profile);
  // Throws GeometryError named "taper" when the floor face leaves no room around the counterbore.
  static Solid makeSolid(const Parameters& parameters, const PrintProfile& profile);
};

// "round", "square" or "hexagon".
std::string_view rawValue(FurnitureFoot::Shape shape);

}  // namespace zelto
